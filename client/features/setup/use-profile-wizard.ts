import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "../../ui/toaster";
import {
  LAST_STEP,
  continuePayload,
  emptyForm,
  formFromSchool,
  missingRequired,
  resumeStep,
  stepPayload,
  type FormColumn,
  type ProfileForm,
  type ProfileMode,
} from "./school-profile-model";
import type { School, SchoolValues } from "./school-record";

export const AUTOSAVE_DELAY_MS = 1200;

export interface ProfileWizardOptions {
  mode: ProfileMode;
  school: School | null | undefined;
  /** Writes values to the school row; rejects with the failure. */
  save: (values: SchoolValues) => Promise<unknown>;
  onCompleted?: () => void;
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

export function useProfileWizard({ mode, school, save, onCompleted }: ProfileWizardOptions) {
  const [form, setForm] = useState<ProfileForm>(emptyForm);
  const [step, setStep] = useState(0);
  const [loaded, setLoaded] = useState(false);
  const [savedAt, setSavedAt] = useState<Date | null>(null);
  const [runningSaves, setRunningSaves] = useState(0);
  const hasSchool = !!school;

  // Saves overlap freely (the backend keeps the last); the form only counts them for its labels.
  const saveRef = useRef(save);
  saveRef.current = save;
  const runSave = useCallback(async (values: SchoolValues) => {
    setRunningSaves((count) => count + 1);
    try {
      await saveRef.current(values);
      setSavedAt(new Date());
    } finally {
      setRunningSaves((count) => count - 1);
    }
  }, []);

  // Loads once: later copies of the row (after a save or an upload) never overwrite typing.
  useEffect(() => {
    if (!school || loaded) return;
    setForm(formFromSchool(school));
    setStep(mode === "onboarding" ? resumeStep(school.onboarding_step) : 0);
    setLoaded(true);
  }, [school, loaded, mode]);

  useEffect(() => {
    if (!loaded || !hasSchool || form.name.trim() === "") return;
    const timer = setTimeout(() => {
      runSave(stepPayload(form, step)).catch(() => {});
    }, AUTOSAVE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [form, step, loaded, hasSchool, runSave]);

  const setField = useCallback((column: FormColumn, value: string) => {
    setForm((current) => ({ ...current, [column]: value }));
  }, []);

  const setColours = useCallback((primary: string, accent: string) => {
    setForm((current) => ({ ...current, brand_primary: primary, brand_accent: accent }));
  }, []);

  const next = useCallback(async () => {
    if (missingRequired(form, step).length > 0) {
      toast.error("Please fill in the required fields on this step");
      return;
    }
    try {
      await runSave(continuePayload(form, step, mode, new Date()));
    } catch (error) {
      toast.error(messageOf(error, "Could not save"));
      return;
    }
    if (step < LAST_STEP) {
      setStep(step + 1);
      return;
    }
    toast.success(mode === "onboarding" ? "School profile completed" : "School profile saved");
    onCompleted?.();
  }, [form, step, mode, runSave, onCompleted]);

  const back = useCallback(() => {
    const previous = Math.max(step - 1, 0);
    setStep(previous);
    if (hasSchool) runSave(stepPayload(form, previous)).catch(() => {});
  }, [form, step, hasSchool, runSave]);

  return {
    form,
    step,
    loaded,
    savedAt,
    saving: runningSaves > 0,
    setField,
    setColours,
    next,
    back,
  };
}
