// Page-side module: the host backs the page's standard Notification interface with the desktop's
// notification service, so these calls reach the system.

export function isPermissionGranted(): boolean {
  return Notification.permission === "granted";
}

export async function requestPermission(): Promise<NotificationPermission> {
  return Notification.requestPermission();
}

export function sendNotification(title: string, body: string): void {
  new Notification(title, { body });
}
