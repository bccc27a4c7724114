import { PersonalInfo } from "./PersonalInfo";
import { ProfileSignOut } from "./ProfileSignOut";
import { SettingsPage } from "./SettingsPage";
import { WhatsAppCard } from "./WhatsAppCard";

export default function ProfileView() {
  return (
    <SettingsPage eyebrow="Profile" title="Your profile," accent="quietly kept.">
      <div className="profile-sections">
        <PersonalInfo />
        <WhatsAppCard />
        <ProfileSignOut />
      </div>
    </SettingsPage>
  );
}
