// What a browser test file runs against: one stand-in (given `standinFlags`), the built UI on a static
// server and one browser, started before the file's tests and stopped after them. The returned object's
// `service`, `web` and `browser` are filled in once they run.
import { after, before } from "node:test";
import { launchBrowser } from "./browser.mjs";
import { e2eWebDir, servicePort } from "./paths.mjs";
import { startStandin } from "./standin.mjs";
import { startStaticServer } from "./staticServer.mjs";

export function useStack(standinFlags = []) {
  const stack = {};
  before(async () => {
    stack.service = await startStandin(servicePort(), standinFlags);
    stack.web = await startStaticServer(e2eWebDir);
    stack.browser = await launchBrowser();
  });
  after(async () => {
    await stack.browser?.close();
    await stack.web?.stop();
    await stack.service?.stop();
  });
  return stack;
}
