import type { ComponentPropsWithoutRef, ElementType, ReactNode } from "react";
import { classNames } from "./classNames";
import "./kit.css";

export type CardTone = "glass" | "jade" | "kelp";

type CardProps = {
  as?: ElementType;
  tone?: CardTone;
  className?: string;
  children?: ReactNode;
} & Omit<ComponentPropsWithoutRef<"section">, "className" | "children">;

export function Card({ as: Element = "section", tone = "glass", className, children, ...rest }: CardProps) {
  return (
    <Element className={classNames("card", `card-${tone}`, className)} {...rest}>
      {children}
    </Element>
  );
}
