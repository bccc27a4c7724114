import { z } from "zod";
import { dateOfBirth, dateTime, email, text, uuid } from "./values";

// The account records: who is signed in, and the envelope every account reply arrives in.

export const BiologicalSex = z.enum(["male", "female"]);
export type BiologicalSex = z.infer<typeof BiologicalSex>;

export const User = z.object({
  id: uuid,
  email,
  username: z.string().nullable(),
  dob: dateOfBirth.nullable(),
  biologicalSex: BiologicalSex.nullable(),
  onboarded: z.boolean(),
  createdAt: dateTime,
});
export type User = z.infer<typeof User>;

export const SessionEnvelope = z.object({
  user: User.nullable(),
  sessionToken: z.string().optional(),
});
export type SessionEnvelope = z.infer<typeof SessionEnvelope>;

/** Sign-up and login body; the UI sends both fields as typed, the service trims the e-mail. */
export const Credentials = z.object({
  email: z.string().trim().pipe(text(1, 320)).pipe(email),
  password: text(8, 256),
});
export type Credentials = z.input<typeof Credentials>;

export const ProfileUpdate = z.object({
  username: z.string().trim().pipe(text(1, 40)),
});
export type ProfileUpdate = z.input<typeof ProfileUpdate>;
