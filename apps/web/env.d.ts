/// <reference types="vite/client" />

declare const __KOVA_SERVICE_URL__: string;
