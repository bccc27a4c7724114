import type { ComponentPropsWithoutRef } from "react";
import { classNames } from "./classNames";

// A borderless text input inside the rounded glass wrapper; every input attribute passes through.
export function PillInput({ className, ...inputProps }: ComponentPropsWithoutRef<"input">) {
  return (
    <div className={classNames("pill-input", className)}>
      <input {...inputProps} />
    </div>
  );
}
