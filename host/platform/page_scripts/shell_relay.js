// Runs in the shell's own script world, on the private origin's top frame only, so
// no other frame or origin reaches the shell's message handlers.
document.addEventListener("talvo-cookie-jar", (event) => {
  if (typeof event.detail === "string") window.webkit.messageHandlers.talvoCookies.postMessage(event.detail);
});
