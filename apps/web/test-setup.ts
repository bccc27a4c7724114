import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// Views arrive as lazily loaded chunks, which a busy machine can take over a second to import.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
});
