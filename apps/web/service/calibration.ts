import { endpoint, jsonBody, serviceClient, type ServiceClient } from "./client";
import { Calibration, CalibrationEnvelope, type CalibrationPatch } from "./calibration-records";
import { SessionEnvelope } from "./user";

export * from "./calibration-records";

// The caller's current calibration; the service finds it from the session and cookies, never by id.

const CALIBRATION_PATH = "/api/onboarding/calibration";

function calibrationEndpoint(method: string, path: string) {
  const send = endpoint(method, path, CalibrationEnvelope);
  return async (signal?: AbortSignal, client?: ServiceClient): Promise<Calibration> =>
    (await send(signal, client)).calibration;
}

export const getCalibration = calibrationEndpoint("GET", CALIBRATION_PATH);
export const createCalibration = calibrationEndpoint("POST", CALIBRATION_PATH);
export const activateCalibration = calibrationEndpoint("POST", `${CALIBRATION_PATH}/activate`);

export async function updateCalibration(
  change: CalibrationPatch,
  signal?: AbortSignal,
  client: ServiceClient = serviceClient,
): Promise<Calibration> {
  const reply = await client.request(
    CalibrationEnvelope,
    CALIBRATION_PATH,
    jsonBody("PATCH", change, signal),
  );
  return reply.calibration;
}

/** Ends onboarding; the reply is read for its user only, the session token is left as it is. */
export const completeOnboarding = endpoint("POST", "/api/onboarding/complete", SessionEnvelope);
