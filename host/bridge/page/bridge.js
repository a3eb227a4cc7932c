// The shell's request bridge as the pages see it: window.__TALVO_BRIDGE__.
// Requests and replies travel as JSON text in DOM events to the shell's relay, which runs in an
// isolated script world that page scripts cannot reach and alone holds the key the shell checks.
(() => {
  "use strict";
  if (window.__TALVO_BRIDGE__) return;

  const REQUEST_EVENT = "talvo-bridge:request";
  const RESPONSE_EVENT = "talvo-bridge:response";
  const CHANNEL_FETCH = "plugin:__TALVO_CHANNEL__|fetch";
  const CHANNEL_PREFIX = "__CHANNEL__:";

  const pendingCalls = new Map();
  const callbacks = new Map();
  let nextCallId = 1;
  let nextCallbackId = 1;

  window.addEventListener(RESPONSE_EVENT, (event) => {
    if (typeof event.detail !== "string") return;
    let response;
    try {
      response = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pendingCalls.get(response.id);
    if (!call) return;
    pendingCalls.delete(response.id);
    const reply = response.reply || {};
    if (reply.ok === true) call.resolve(reply.value);
    else call.reject(typeof reply.error === "string" ? reply.error : String(reply.error));
  });

  function invoke(cmd, args = {}, options) {
    return new Promise((resolve, reject) => {
      const id = nextCallId++;
      let detail;
      try {
        detail = JSON.stringify({ id, cmd, args, headers: options && options.headers });
      } catch (error) {
        reject(String(error && error.message ? error.message : error));
        return;
      }
      pendingCalls.set(id, { resolve, reject });
      window.dispatchEvent(new CustomEvent(REQUEST_EVENT, { detail }));
    });
  }

  function transformCallback(callback, once = false) {
    const id = nextCallbackId++;
    callbacks.set(id, (data) => {
      if (once) callbacks.delete(id);
      return callback && callback(data);
    });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (callback) callback(data);
  }

  // Collects the channel's messages from the shell until its callback id is released.
  async function fetchChannel(id) {
    while (callbacks.has(id)) {
      let batch;
      try {
        batch = await invoke(CHANNEL_FETCH, { id });
      } catch {
        return;
      }
      for (const item of batch) runCallback(id, item);
    }
  }

  class Channel {
    #onmessage = () => {};
    #nextIndex = 0;
    #early = new Map();
    #endIndex = null;
    #fetching = false;

    constructor(onmessage) {
      if (typeof onmessage === "function") this.#onmessage = onmessage;
      this.id = transformCallback((item) => this.#receive(item));
    }

    set onmessage(handler) {
      this.#onmessage = handler;
    }

    get onmessage() {
      return this.#onmessage;
    }

    // Messages are handed on in index order; one that arrives early waits for those before it.
    #receive(item) {
      if ("end" in item) {
        this.#endIndex = item.index;
      } else if (item.index === this.#nextIndex) {
        this.#deliver(item.message);
        while (this.#early.has(this.#nextIndex)) {
          const message = this.#early.get(this.#nextIndex);
          this.#early.delete(this.#nextIndex);
          this.#deliver(message);
        }
      } else if (item.index > this.#nextIndex) {
        this.#early.set(item.index, item.message);
      }
      if (this.#endIndex !== null && this.#nextIndex >= this.#endIndex) unregisterCallback(this.id);
    }

    #deliver(message) {
      this.#nextIndex += 1;
      this.#onmessage(message);
    }

    // A channel starts collecting once it is sent to the shell as a command argument.
    toJSON() {
      if (!this.#fetching) {
        this.#fetching = true;
        queueMicrotask(() => fetchChannel(this.id));
      }
      return CHANNEL_PREFIX + this.id;
    }
  }

  class Resource {
    #rid;

    constructor(rid) {
      this.#rid = rid;
    }

    get rid() {
      return this.#rid;
    }

    close() {
      return invoke("plugin:resources|close", { rid: this.#rid });
    }
  }

  Object.defineProperty(window, "__TALVO_BRIDGE__", {
    value: Object.freeze({ invoke, transformCallback, unregisterCallback, Channel, Resource }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
