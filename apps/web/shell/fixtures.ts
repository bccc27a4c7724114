import type { User } from "../service/account";

// Users as the service reports them, for the shell's tests.
export function makeUser(overrides: Partial<User> = {}): User {
  return {
    id: "0b8f1c3e-4a5d-4e6f-8a7b-9c0d1e2f3a4b",
    email: "mara@example.com",
    username: "Mara",
    dob: null,
    biologicalSex: null,
    onboarded: true,
    createdAt: "2026-01-02T03:04:05Z",
    ...overrides,
  };
}
