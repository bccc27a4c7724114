import "./shell/fonts";
import { mountPage } from "./entry";

mountPage(document, window.location.search);
