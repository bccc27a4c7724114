import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { canContinue, initialDraft, stepBody, withStoredAnswers, type CalibrationDraft, type QuestionStep } from "./draft";
import { CalibrationSaveQueue } from "./saveQueue";
import { refusalMessage } from "./serviceMessage";
import { isCalibrationStep, type CalibrationStep } from "./steps";
import { createCalibration, getCalibration, updateCalibration } from "../service/calibration";

// The flow's state: the step the address names, the draft, the stored calibration's load, the saves.

const LOAD_FAILED = "Onboarding is not saving yet. Check the API connection.";
const BEGIN_FAILED = "I could not start a durable calibration yet.";
const STEP_SAVE_FAILED = "I could not save this step yet. Try again in a moment.";
const PROFILE_PATH = "/settings/profile";

type LoadState = "loading" | "loaded" | "failed";

const nextStep: Record<QuestionStep, CalibrationStep> = {
  focus: "context",
  context: "friction",
  friction: "style",
  style: "crafting",
};

const previousStep: Partial<Record<CalibrationStep, CalibrationStep>> = {
  focus: "arrival",
  context: "focus",
  friction: "context",
  style: "friction",
  save: "focus",
};

export type CalibrationFlow = ReturnType<typeof useCalibrationFlow>;

export function useCalibrationFlow() {
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const requested = params.get("step");
  const editing = params.get("edit") === "1";
  const [followedStep, setFollowedStep] = useState<CalibrationStep>(
    isCalibrationStep(requested) ? requested : "arrival",
  );
  const step: CalibrationStep = isCalibrationStep(requested) ? requested : requested === null ? followedStep : "arrival";
  if (step !== followedStep) setFollowedStep(step);

  const [draft, setDraft] = useState<CalibrationDraft>(initialDraft);
  const [loadState, setLoadState] = useState<LoadState>("loading");
  const [flowError, setFlowError] = useState<string | null>(null);
  // Once the user has begun or answered, a stored calibration that arrives late must not overwrite them.
  const touched = useRef(false);
  const [queue] = useState(() => new CalibrationSaveQueue((change) => updateCalibration(change)));
  const latestPress = useRef(0);
  const pressInFlight = useRef<string | null>(null);
  const beginning = useRef(false);

  const goTo = useCallback(
    (target: CalibrationStep, replace = false) => {
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.set("step", target);
          return next;
        },
        { replace },
      );
    },
    [setParams],
  );

  // An unknown step shows arrival and the address says so, without a history entry of its own.
  useEffect(() => {
    if (requested !== null && !isCalibrationStep(requested)) goTo("arrival", true);
  }, [requested, goTo]);

  useEffect(() => {
    const controller = new AbortController();
    getCalibration(controller.signal).then(
      (stored) => {
        if (controller.signal.aborted) return;
        if (!touched.current) setDraft((current) => withStoredAnswers(current, stored));
        setLoadState("loaded");
      },
      () => {
        if (controller.signal.aborted) return;
        setFlowError(LOAD_FAILED);
        setLoadState("failed");
      },
    );
    return () => controller.abort();
  }, []);

  const changeDraft = useCallback((change: (current: CalibrationDraft) => CalibrationDraft) => {
    touched.current = true;
    setDraft(change);
  }, []);

  const begin = useCallback(async () => {
    if (beginning.current) return;
    beginning.current = true;
    touched.current = true;
    setFlowError(null);
    setDraft(initialDraft());
    try {
      await queue.run(async () => {
        await createCalibration();
        await updateCalibration({ focus: [], contexts: [], frictionNote: null });
      });
      goTo("focus");
    } catch {
      setFlowError(BEGIN_FAILED);
    } finally {
      beginning.current = false;
    }
  }, [goTo, queue]);

  const continueFrom = useCallback(
    async (from: QuestionStep) => {
      if (!canContinue(from, draft, editing)) return;
      const body = stepBody(from, draft, editing);
      const pressed = `${from}:${JSON.stringify(body)}`;
      // A double press of the same answers sends them once; changed answers go after the running save.
      if (pressInFlight.current === pressed) return;
      pressInFlight.current = pressed;
      const press = ++latestPress.current;
      setFlowError(null);
      try {
        await queue.save(body);
        if (press !== latestPress.current) return;
        if (editing) {
          navigate(PROFILE_PATH);
        } else {
          goTo(nextStep[from]);
        }
      } catch (failure) {
        if (press === latestPress.current) setFlowError(refusalMessage(failure) ?? STEP_SAVE_FAILED);
      } finally {
        if (press === latestPress.current) pressInFlight.current = null;
      }
    },
    [draft, editing, goTo, navigate, queue],
  );

  return {
    step,
    editing,
    draft,
    changeDraft,
    loadState,
    flowError,
    setFlowError,
    queue,
    goTo,
    begin,
    continueFrom,
    back: () => {
      const target = previousStep[step];
      if (target) goTo(target);
    },
    closeEdit: () => navigate(PROFILE_PATH),
  };
}
