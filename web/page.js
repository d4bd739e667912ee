// page.js — the web page around the calculator's WebAssembly program.
//
// The program (vorlix.js, vorlix.wasm) is the same calculator as the native
// one; its web frontend calls the functions of `calls` below: to show a
// frame (the 40 × 8 screen, the dot plane and the status), to wait for keys
// and take them, to yield during long work, to have a file brought up to
// date from the browser's storage or kept there, to hand over a finished
// plot and to tell that it has ended. This script makes the page's shared
// state and puts its parts together; each part is a script of its own,
// loaded before this one:
//
//   key_queue.js       the keys typed and not yet taken
//   screen.js          the screen, the plot and the status line
//   keyboard.js        key events, pastes and typed text as keys
//   files.js           the workspace files, the storage, the files panel
//   printer.js         the printer panel
//   workspace_copy.js  the workspace in a link and kept as the session
//   start.js           loading and starting the program
//
// Nothing the user types or uploads is ever inserted as HTML: every text
// goes in as a text node.
//
// document.body.dataset tells the page's condition, for people and tests:
//   state:   "starting", "busy" (computing), "waiting" (at a wait, every key
//            taken), "ended" (after E; the last screen stays), "failed"
//            (the program did not load; the status line says why)
//   storage: "loading", "silent" (no answer yet after the start's wait),
//            "saving", "saved" or "failed" (the browser's storage of the
//            workspace files, storage.js)
//   paste:   "running" while pasted text is being typed, else absent
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // The page's shared state: what every part reads when it needs it.
  const page = {
    // While the program works longer than this (milliseconds), the status
    // line says how to stop it.
    BusyNotice: 300,
    elements: {
      screen: $('screen'),
      plot: $('plot'),
      status: $('status'),
      keysInput: $('keys'),
      screenText: $('screen-text'),
      announcer: window.VorlixAnnounce.attach($('announce')),
    },
    program: null,     // the running program's module (kept after its end for the files)
    layout: null,      // the program's table (vorlix_page_layout), read at the start
    unicode: [],       // CP437 code → the character shown
    picture: null,     // the plot picture: { colours: [empty, set] as [r, g, b], dotSize }
    lastFrame: null,   // the bytes of the frame shown last
    lastDots: null,    // the dot plane shown last
    wake: null,        // resumes the waiting program
    busySince: 0,      // performance.now() when the program last went to work
    accepting: true,   // false where the program cannot run (a file:// page)
  };
  const { keysInput } = page.elements;
  const announcer = page.elements.announcer;

  let busyTimer = null;  // shows how to stop the work once it lasts
  page.setState = (state) => {
    document.body.dataset.state = state;
    clearTimeout(busyTimer);
    busyTimer = null;
    if (state === 'busy') {
      page.busySince = performance.now();
      busyTimer = setTimeout(() => { if (page.lastFrame) page.screen.showStatus(); }, page.BusyNotice);
    }
    if (page.lastFrame) page.screen.showStatus();
  };

  page.wakeProgram = () => {
    if (!page.wake) return;
    const w = page.wake;
    page.wake = null;
    page.setState('busy');
    w();
  };

  page.restart = () => $('restart').click();

  page.download = (name, bytes, type) => {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };

  // The teletype text since the start (CP437), as the native program
  // writes it to standard output.
  page.transcript = (() => {
    let bytes = new Uint8Array(65536);
    let length = 0;
    return {
      add(text) {
        if (length + text.length > bytes.length) {
          const larger = new Uint8Array(Math.max(bytes.length * 2, length + text.length));
          larger.set(bytes.subarray(0, length));
          bytes = larger;
        }
        bytes.set(text, length);
        length += text.length;
      },
      text: () => page.screen.cp437Text(bytes.subarray(0, length)),
      reset() { length = 0; },
    };
  })();

  // The bytes of a named key of the machine's keyboard, from the program's
  // table (none for a name it lacks).
  const namedKey = (name) => page.layout.keys[name] || [];
  page.keys = window.VorlixKeyQueue.create({
    characterKey: (point) => page.program._vorlix_character_key(point),
    namedKey,
    queuedLineEnds: () => page.program._vorlix_queued_line_ends(),
  }, page.BusyNotice);
  page.screen = window.VorlixScreen.attach(page);
  page.keyboard = window.VorlixKeyboard.attach(page);
  page.files = window.VorlixFiles.attach(page);
  page.printer = window.VorlixPrinter.attach(page);
  page.copy = window.VorlixWorkspaceCopy.attach(page);
  page.starter = window.VorlixStart.attach(page);

  // A turn of the event loop that no timer throttling stretches: the page
  // repaints and takes its events, then the program goes on.
  const yieldChannel = new MessageChannel();
  let yieldWake = null;
  yieldChannel.port1.onmessage = () => {
    const w = yieldWake;
    yieldWake = null;
    if (w) w();
  };

  // "Leer beginnen" while the program worked: at its next wait.
  let startEmptyAsked = false;
  function startEmpty() {
    startEmptyAsked = false;
    page.copy.forgetSession();
    page.starter.start({ empty: true });
  }

  function refreshPanels() {
    if (!page.program) return;
    page.files.showFiles();
    page.printer.show();
  }

  // The name the program gave, from its memory.
  const fileName = (path, length) => new TextDecoder().decode(page.program.HEAPU8.subarray(path, path + length));

  let lastPlot = null;  // the dot plane of the last finished plot

  // ---- the program's calls -----------------------------------------------------

  page.calls = {
    present(frame, dots, texts, textsLength) {
      page.screen.present(frame, dots, texts, textsLength);
    },
    transcript(text, length) {
      const bytes = page.program.HEAPU8.subarray(text, text + length);
      page.transcript.add(bytes);
      announcer.text(page.screen.cp437Text(bytes));
    },
    keysWaiting() { return page.keys.length(); },
    waitForKeys(wakeUp) {
      page.wake = wakeUp;
      page.setState('waiting');
      refreshPanels();
      page.copy.loadPendingLink();
      page.screen.announceWait();
      // Once the program has unwound into its wait, it may be asked for its
      // workspace, or started afresh.
      queueMicrotask(() => {
        if (startEmptyAsked && page.wake) startEmpty();
        else page.copy.keepSession();
      });
    },
    takeKeys(buffer, room) { return page.keys.take(page.program.HEAPU8, buffer, room); },
    yieldOnce(wakeUp) {
      yieldWake = wakeUp;
      yieldChannel.port2.postMessage(null);
    },
    // The files of memory are answered at once (the program may be asked
    // from within another call of the page's), the workspace files once the
    // storage has answered.
    fetchFile(path, length, wakeUp) {
      const name = fileName(path, length);
      if (page.copy.isMemoryFile(name)) wakeUp(page.copy.fetch(name) ? 1 : 0);
      else page.files.fetchFile(name, wakeUp);
    },
    storeFile(path, length, wakeUp) {
      const name = fileName(path, length);
      if (page.copy.isMemoryFile(name)) wakeUp(page.copy.store(name) ? 1 : 0);
      else page.files.storeFile(name, wakeUp);
    },
    plotPicture(dots) {
      const { dotColumns, dotRows } = page.layout;
      lastPlot = page.program.HEAPU8.slice(dots, dots + dotColumns * dotRows);
      $('plot-download').disabled = false;
    },
    ended() {
      page.wake = null;
      page.keys.clear();  // the rest of a paste after E: not for the next start
      announcer.wait();
      page.setState('ended');
      refreshPanels();
      $('restart').hidden = false;
      $('restart').focus();
    },
  };

  // ---- the page's controls -----------------------------------------------------

  window.VorlixTouchKeys.build($('touch-keys'), $('touch-toggle'), page.keyboard.pressKey);
  window.VorlixTouchKeys.describe($('hint'));
  window.VorlixTouchKeys.keepInView(keysInput, () => {
    const top = $('lcd').getBoundingClientRect().top;
    const row = $('touch-keys');
    const bottom = (row.hidden ? page.elements.status : row).getBoundingClientRect().bottom;
    return { top, bottom };
  });
  $('read-screen').addEventListener('click', () => {
    const text = page.screen.spoken();
    if (text !== null) announcer.say(text);
  });
  $('lcd').addEventListener('click', () => {
    if (!page.keyboard.hasSelection()) keysInput.focus();
  });
  $('restart').addEventListener('click', () => page.starter.start());
  $('session-empty').addEventListener('click', () => {
    if (page.wake || !page.program || ['ended', 'failed'].includes(document.body.dataset.state)) startEmpty();
    else startEmptyAsked = true;  // at the program's next wait
  });
  $('plot-download').addEventListener('click', () => {
    if (!lastPlot) return;
    const canvas = document.createElement('canvas');
    const { dotColumns, dotRows } = page.layout;
    canvas.width = dotColumns * page.picture.dotSize;
    canvas.height = dotRows * page.picture.dotSize;
    page.screen.drawDots(canvas, lastPlot);
    canvas.toBlob((blob) => page.download('vorlix-plot.png', blob, 'image/png'), 'image/png');
    keysInput.focus();  // the plot still waits for its key
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // For tests and the curious: the teletype text so far, as the native
  // program writes it to standard output, the keys not yet taken, and the
  // bytes the page sends for a browser key (null for one it leaves to the
  // browser; only once the program runs).
  window.vorlixPage = {
    transcript: () => page.transcript.text(),
    pendingKeys: () => page.keys.length(),
    keyBytes: (key) => {
      const name = page.keyboard.keyName(key);
      return name === null ? null : namedKey(name);
    },
  };

  // A page opened as a file cannot load its program: the browser loads
  // WebAssembly only from a server.
  if (window.location.protocol === 'file:') {
    if (window.VorlixEarly) window.VorlixEarly.take();  // nothing will type them
    page.accepting = false;
    document.body.dataset.state = 'unserved';
    page.elements.status.textContent = 'Diese Seite muss von einem Webserver kommen, nicht aus einer Datei. '
      + 'Im Ordner von Vorlix: bash scripts/web --serve — dann http://127.0.0.1:8080/ öffnen.';
    return;
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`offline: ${error && error.message}`));
  }
  // The keys typed while the page's scripts loaded, in order, before any
  // typed from now on.
  for (const early of window.VorlixEarly ? window.VorlixEarly.take() : []) {
    if ('text' in early) {
      page.keyboard.typeText(early.text);
    } else {
      page.keyboard.onKeyDown({ ...early, target: keysInput, isComposing: false, preventDefault() {} });
    }
  }
  page.starter.start();
  page.copy.offerLink();
})();
