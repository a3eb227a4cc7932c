// Runs in the shell's isolated script world of its own top-level pages only. It alone can post
// to the shell's message handler and alone knows this run's key, which the shell checks.
(() => {
  "use strict";
  const key = __TALVO_RUN_KEY__;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers[__TALVO_HANDLER__];
  if (!handler) return;

  window.addEventListener("talvo-bridge:request", (event) => {
    if (typeof event.detail !== "string") return;
    let request;
    try {
      request = JSON.parse(event.detail);
    } catch {
      return;
    }
    const id = Number(request.id);
    const answer = (replyText) =>
      window.dispatchEvent(
        new CustomEvent("talvo-bridge:response", { detail: '{"id":' + id + ',"reply":' + replyText + "}" }),
      );
    const message = JSON.stringify({ key, cmd: String(request.cmd), args: request.args ?? {} });
    handler.postMessage(message).then(
      (replyText) => answer(String(replyText)),
      (error) => answer(JSON.stringify({ ok: false, error: String(error && error.message ? error.message : error) })),
    );
  });
})();
