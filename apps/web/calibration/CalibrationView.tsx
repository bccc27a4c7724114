import { Link } from "react-router";
import { PlaceholderView } from "../shell/placeholders";

export default function CalibrationView() {
  return (
    <main className="full-window-center placeholder-page surface-ethereal">
      {/* The start page for everyone not yet onboarded, so until the calibration arrives it leads on to the rest. */}
      <PlaceholderView eyebrow="Onboarding" title="Calibration">
        <nav className="placeholder-links" aria-label="Meanwhile">
          <Link to="/login">Sign in or create an account</Link>
          <Link to="/coach">Open Kova</Link>
        </nav>
      </PlaceholderView>
    </main>
  );
}
