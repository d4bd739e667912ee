// page.js — the web page around the calculator's WebAssembly program.
//
// The program (vorlix.js, vorlix.wasm) is the same calculator as the native
// one; its web frontend calls the functions of `page` below: to show a
// frame (the 40 × 8 screen, the dot plane and the status), to wait for keys
// and take them, to yield during long work, to hand over a finished plot
// and to tell that it has ended. This script owns the DOM. Nothing the user
// types or uploads is ever inserted as HTML: every text goes in as a text
// node.
//
// document.body.dataset tells the page's condition, for people and tests:
//   state:   "starting", "busy" (computing), "waiting" (at a wait, every key
//            taken), "ended" (after E; the last screen stays), "failed"
//            (the program did not load; the status line says why)
//   storage: "loading", "silent" (no answer yet after StartWait), "saving",
//            "saved" or "failed" (the browser's storage of the workspace
//            files, storage.js)
//   paste:   "running" while pasted text is being typed, else absent
'use strict';

(() => {
  const WorkspaceFolder = '/vorlix';
  const PrinterFile = '/printer/LPT1.txt';
  const Columns = 40;
  const Rows = 8;
  const Cells = Columns * Rows;
  const DotColumns = 240;
  const DotRows = 64;
  const GraphicsMode = 4;
  const LinkFolder = '/link';  // the shared link's workspace, in memory only
  // Files of memory the program writes and reads for the page alone: the
  // workspace copy (vorlix_write_workspace_copy) for a link and the
  // session, and the session's workspace loaded at the start.
  const MemoryFolder = '/memory';
  const WorkspaceCopy = `${MemoryFolder}/WORKSPACE.clc`;
  const SessionLoaded = `${MemoryFolder}/LAST.clc`;
  const StartWait = 3000;     // milliseconds the start waits for the stored files

  // The frame's layout (page_bridge.h).
  const FrameAttributes = Cells;
  const FrameCursorColumn = 2 * Cells;
  const FrameCursorRow = FrameCursorColumn + 1;
  const FrameVideoMode = FrameCursorRow + 1;
  const FramePromptMode = FrameVideoMode + 1;
  const FrameInsertMode = FramePromptMode + 1;
  const FramePrinterEcho = FrameInsertMode + 1;
  const FrameActivity = FramePrinterEcho + 1;
  const FrameSize = FrameActivity + 1;
  // The machine's Activity (machine.h), where the page looks at it itself.
  const Activity = { AwaitingLine: 1, AwaitingYesNo: 3, EditingHelp: 4 };

  // While the program works longer than BusyNotice, the status line says
  // how to stop it.
  const BusyNotice = 300;  // milliseconds

  // Browser keys as the machine's key bytes: extended keys are 0 and the
  // scan code.
  const ExtendedKeys = {
    F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
    Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4B, ArrowRight: 0x4D,
    End: 0x4F, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
  };
  const PlainKeys = { Enter: 13, Backspace: 8, Escape: 27 };

  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const plot = $('plot');
  const status = $('status');
  const keysInput = $('keys');
  const screenText = $('screen-text');
  const announcer = window.VorlixAnnounce.attach($('announce'));

  let program = null;        // the running program's module (kept after its end for the files)
  let unicode = [];          // CP437 code → the character shown
  let pictureColours = null; // [empty, set] as [r, g, b]
  let dotSize = 4;
  let lastFrame = null;      // the bytes of the frame shown last
  let lastDots = null;       // the dot plane shown last
  let lastPlot = null;       // the dot plane of the last finished plot
  let transcript = new Uint8Array(65536);  // the teletype text since the start (CP437)
  let transcriptLength = 0;
  let wake = null;           // resumes the waiting program
  let printerSize = -1;
  let printerKept = '';      // the printer's text of the runs before "Neu starten"
  let compiled = null;       // the compiled program, kept for "Neu starten"
  const stored = new Map();  // name → { bytes, time } as the storage holds it
  let storageWorks = false;  // the storage opened and listed its files
  let storageWait = null;    // a storage answer the program waits for: { settle(ok) }
  let failedWorkspace = null; // { name, bytes } of a SAVE the storage refused
  let busySince = 0;         // performance.now() when the program last went to work
  let busyTimer = null;      // shows InterruptText once the work lasts

  const setState = (state) => {
    document.body.dataset.state = state;
    clearTimeout(busyTimer);
    busyTimer = null;
    if (state === 'busy') {
      busySince = performance.now();
      busyTimer = setTimeout(() => { if (lastFrame) showStatus(lastFrame); }, BusyNotice);
    }
    if (lastFrame) showStatus(lastFrame);
  };

  // ---- the program's calls -----------------------------------------------------

  const page = {
    present(frame, dots, texts, textsLength) {
      const heap = program.HEAPU8;
      const bytes = heap.subarray(frame, frame + FrameSize);
      const mode = bytes[FrameVideoMode];
      if (mode === GraphicsMode) {
        const plane = heap.subarray(dots, dots + DotColumns * DotRows);
        if (!lastDots || !sameBytes(lastDots, plane)) drawDots(plot, plane);
        lastDots = plane.slice();
        labelPlot(heap.subarray(texts, texts + textsLength));
        plot.hidden = false;
        screen.hidden = true;
        screenText.hidden = true;
      } else {
        plot.hidden = true;
        screen.hidden = false;
        screenText.hidden = false;
        if (!lastFrame || !sameBytes(lastFrame, bytes)) drawScreen(bytes);
      }
      lastFrame = bytes.slice();
      showStatus(bytes);
    },
    transcript(text, length) {
      if (transcriptLength + length > transcript.length) {
        const larger = new Uint8Array(Math.max(transcript.length * 2, transcriptLength + length));
        larger.set(transcript.subarray(0, transcriptLength));
        transcript = larger;
      }
      transcript.set(program.HEAPU8.subarray(text, text + length), transcriptLength);
      transcriptLength += length;
      announcer.text(cp437Text(program.HEAPU8.subarray(text, text + length)));
    },
    keysWaiting() { return keys.length(); },
    waitForKeys(wakeUp) {
      wake = wakeUp;
      setState('waiting');
      refreshPanels();
      loadPendingLink();
      announceWait();
      // Once the program has unwound into its wait, it may be asked for its
      // workspace, or started afresh.
      queueMicrotask(() => {
        if (startEmptyAsked && wake) startEmpty();
        else keepSession();
      });
    },
    takeKeys(buffer, room) { return keys.take(program.HEAPU8, buffer, room); },
    yieldOnce(wakeUp) {
      yieldWake = wakeUp;
      yieldChannel.port2.postMessage(null);
    },
    // The files of memory are answered at once (the program may be asked
    // from within another call of the page's); each may be used only while
    // the page writes the workspace copy or loads the one file it offered.
    fetchFile(path, length, wakeUp) {
      const name = fileName(path, length);
      if (isMemoryFile(name)) {
        const open = (copyWriting && name === WorkspaceCopy) || name === memoryLoad;
        if (name === memoryLoad) memoryLoad = null;
        wakeUp(open ? 1 : 0);
      } else {
        waitForStorage(wakeUp, () => fetchFile(name));
      }
    },
    storeFile(path, length, wakeUp) {
      const name = fileName(path, length);
      if (isMemoryFile(name)) wakeUp(copyWriting && name === WorkspaceCopy ? 1 : 0);
      else waitForStorage(wakeUp, () => storeFile(name));
    },
    plotPicture(dots) {
      lastPlot = program.HEAPU8.slice(dots, dots + DotColumns * DotRows);
      $('plot-download').disabled = false;
    },
    ended() {
      wake = null;
      keys.clear();  // the rest of a paste after E: not for the next start
      announcer.wait();
      setState('ended');
      refreshPanels();
      $('restart').hidden = false;
      $('restart').focus();
    },
  };

  // A turn of the event loop that no timer throttling stretches: the page
  // repaints and takes its events, then the program goes on.
  const yieldChannel = new MessageChannel();
  let yieldWake = null;
  yieldChannel.port1.onmessage = () => {
    const w = yieldWake;
    yieldWake = null;
    if (w) w();
  };

  // ---- showing -----------------------------------------------------------------

  // CP437 bytes as the text they show, LF as a line end.
  function cp437Text(bytes) {
    let s = '';
    for (const b of bytes) s += b === 10 ? '\n' : unicode[b];
    return s;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The cell's classes: its attribute (intensity bold, a background as
  // reverse video), the editor's markers, the cursor.
  function cellClass(bytes, i, cursor, insert) {
    const code = bytes[i];
    const attribute = bytes[FrameAttributes + i];
    let c = '';
    if (attribute & 0x08) c += ' bold';
    if (attribute & 0x70) c += ' reverse';
    if (code === 16 || code === 17) c += ' marker';
    if (i === cursor) c += insert ? ' cursor' : ' cursor block';
    return c.trim();
  }

  // The screen as eight lines of forty characters, in runs of one look.
  function drawScreen(bytes) {
    // The cursor shows where a line is typed or edited; not while a window
    // waits for its key, nor while a paste is typed.
    const typing = [Activity.AwaitingLine, Activity.AwaitingYesNo, Activity.EditingHelp].includes(bytes[FrameActivity]);
    const cursor = typing && !keys.pasting() ? (bytes[FrameCursorRow] - 1) * Columns + bytes[FrameCursorColumn] - 1 : -1;
    const insert = bytes[FramePromptMode] === 0 || bytes[FrameInsertMode] === 1;
    const out = document.createDocumentFragment();
    for (let row = 0; row < Rows; ++row) {
      if (row > 0) out.appendChild(document.createTextNode('\n'));
      let run = '';
      let runClass = '';
      const flush = () => {
        if (run === '') return;
        if (runClass === '') {
          out.appendChild(document.createTextNode(run));
        } else {
          const span = document.createElement('span');
          span.className = runClass;
          span.textContent = run;
          out.appendChild(span);
        }
        run = '';
      };
      for (let column = 0; column < Columns; ++column) {
        const i = row * Columns + column;
        const c = cellClass(bytes, i, cursor, insert);
        if (c !== runClass) {
          flush();
          runClass = c;
        }
        run += unicode[bytes[i]];
      }
      flush();
    }
    screen.replaceChildren(out);
    showScreenText(bytes);
  }

  // The screen as a screen reader reads it: each row without the blanks
  // that pad it to forty columns, empty rows left out.
  function readableRows(bytes) {
    const rows = [];
    for (let row = 0; row < Rows; ++row) {
      let text = '';
      for (let column = 0; column < Columns; ++column) text += unicode[bytes[row * Columns + column]];
      text = text.trimEnd();
      if (text.trim() !== '') rows.push(text);
    }
    return rows;
  }

  function showScreenText(bytes) {
    const rows = readableRows(bytes).map((text) => {
      const item = document.createElement('p');
      item.textContent = text;
      return item;
    });
    screenText.replaceChildren(...rows);
  }

  // At a wait: the lines written since the last one, and a plot once.
  let announcedPlot = null;
  function announceWait() {
    announcer.wait(lastFrame !== null && lastFrame[FrameActivity] === Activity.AwaitingLine);
    const label = plot.hidden ? null : plot.getAttribute('aria-label');
    if (label !== announcedPlot && label !== null) announcer.say(label);
    announcedPlot = label;
  }

  // The dot plane as the picture: each dot a square of dotSize pixels.
  function drawDots(canvas, dots) {
    const width = DotColumns * dotSize;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, DotRows * dotSize);
    const pixels = image.data;
    for (let y = 0; y < DotRows * dotSize; ++y) {
      const dotRow = Math.floor(y / dotSize) * DotColumns;
      for (let x = 0; x < width; ++x) {
        const colour = pictureColours[dots[dotRow + Math.floor(x / dotSize)] !== 0 ? 1 : 0];
        const p = (y * width + x) * 4;
        pixels[p] = colour[0];
        pixels[p + 1] = colour[1];
        pixels[p + 2] = colour[2];
        pixels[p + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
  }

  // The plot's labels (the texts drawn on the dot plane, one a line) as the
  // canvas's text for screen readers and for copying: "X-LI: 0 X-RE: 360 …".
  function labelPlot(texts) {
    const labels = cp437Text(texts).split('\n').map((t) => t.trim()).filter((t) => t !== '').join(' ');
    const text = labels === '' ? 'Plot' : `Plot: ${labels}`;
    if (plot.getAttribute('aria-label') !== text) {
      plot.setAttribute('aria-label', text);
      plot.textContent = text;
    }
  }

  // The status line: the program's own words for its state (what a wait
  // expects, the editor's mode, how to stop long work, its end).
  // How far long work (or a paste) has come changes there at most ten
  // times a second; any other change shows at once.
  const statusDecoder = new TextDecoder();
  const statusSaid = $('status-said');
  const ProgressInterval = 100;  // milliseconds
  let statusShownAt = 0;
  const figuresApart = (text) => text.replace(/[\d. ]/g, '');
  function showStatus() {
    const state = document.body.dataset.state;
    const now = performance.now();
    const working = state === 'busy' && now - busySince >= BusyNotice;
    const paste = state === 'ended' ? null : keys.pasteProgress(now);
    const at = program._vorlix_status_text(working ? 1 : 0, state === 'ended' ? 1 : 0,
                                           paste ? paste.taken : 0, paste ? paste.lines : 0);
    const heap = program.HEAPU8;
    const words = statusDecoder.decode(heap.subarray(at, heap.indexOf(0, at)));
    const left = state === 'ended' ? '' : keys.leftOutText();
    const text = left === '' ? words : `${left} · ${words}`;
    const shown = status.textContent;
    if (shown === text) return;
    if (figuresApart(shown) === figuresApart(text) && now - statusShownAt < ProgressInterval) return;
    status.textContent = text;
    statusShownAt = now;
    // A screen reader is told when the state changes, not each new figure.
    if (figuresApart(text) !== figuresApart(statusSaid.textContent)) statusSaid.textContent = text;
  }

  // ---- keys --------------------------------------------------------------------

  // The keys typed and not yet taken by the program, in order and without a
  // limit: a paste of any length is typed completely, as fast as the
  // program takes its keys (it lets the page run between slices, so the
  // page repaints, shows the paste's progress and takes a Ctrl-C). Keys
  // typed before the program is ready wait here too and are taken when it
  // starts; a character waits as itself until the program turns it into
  // its key byte.
  const PasteNotice = 20;  // lines: a paste this long shows its progress
  const keys = (() => {
    // Whole keys in order: arrays of bytes, or strings of typed text (its
    // line ends "\n" are Enter) taken from `offset` on.
    let items = [];
    let head = 0;          // the item taken from next
    let offset = 0;        // in a string item: the next character's index
    let pending = 0;       // keys not yet taken
    let pasteLines = 0;    // line ends of the paste being typed
    let pasteTaken = 0;    // of those, taken by the program
    let pasteSince = 0;    // performance.now() when the paste started
    let leftOut = null;    // lines of a paste that Ctrl-C dropped, until the next key
    const codes = new Int16Array(65536).fill(-2);  // character → key byte, -1 none, -2 not yet asked
    const pasting = () => pasteLines > 0;
    const endPaste = () => {
      pasteLines = 0;
      pasteTaken = 0;
      delete document.body.dataset.paste;
    };
    const code = (point) => {
      if (point === 10) return 13;
      if (point > 0xFFFF) return program._vorlix_character_key(point);
      if (codes[point] === -2) codes[point] = program._vorlix_character_key(point);
      return codes[point];
    };
    const reset = () => {
      items = [];
      head = 0;
      offset = 0;
      pending = 0;
    };
    return {
      length: () => pending,
      pasting,
      push(key) {
        leftOut = null;
        items.push(key);
        pending += typeof key === 'string' ? key.length : 1;
      },
      startPaste(lines) {
        if (lines < PasteNotice) return;
        if (!pasting()) pasteSince = performance.now();
        pasteLines += lines;
        document.body.dataset.paste = 'running';
      },
      // Moves whole keys into `heap` at `buffer`, at most `room` bytes.
      take(heap, buffer, room) {
        let n = 0;
        while (head < items.length && n < room) {
          const key = items[head];
          if (typeof key === 'string') {
            while (offset < key.length && n < room) {
              const point = key.codePointAt(offset);
              const width = point > 0xFFFF ? 2 : 1;
              offset += width;
              pending -= width;
              const byte = code(point);
              if (byte < 0) continue;
              heap[buffer + n++] = byte;
              if (byte === 13 && pasting()) ++pasteTaken;
            }
            if (offset < key.length) break;
          } else {
            if (n + key.length > room) break;
            heap.set(key, buffer + n);
            n += key.length;
            pending -= 1;
            if (pasting() && key.length === 1 && key[0] === 13) ++pasteTaken;
          }
          ++head;
          offset = 0;
        }
        if (head === items.length) {
          reset();
          if (pasting()) endPaste();
        } else if (head > 4096 && head * 2 > items.length) {
          items = items.slice(head);
          head = 0;
        }
        return n;
      },
      // Drops every key not yet taken; a paste's lines left out are counted
      // for the status line.
      drop() {
        if (head < items.length && pasting()) {
          let lines = 0;
          let lineOpen = false;
          for (let i = head; i < items.length; ++i) {
            const key = items[i];
            const text = typeof key === 'string' ? (i === head ? key.slice(offset) : key) : (key.length === 1 && key[0] === 13 ? '\n' : 'k');
            for (let j = 0; j < text.length; ++j) {
              if (text[j] === '\n') {
                ++lines;
                lineOpen = false;
              } else {
                lineOpen = true;
              }
            }
          }
          // A last line without its end counts, and so do the lines the
          // program took already but drops with its own queue.
          leftOut = lines + (lineOpen ? 1 : 0) + program._vorlix_queued_line_ends();
        }
        reset();
        endPaste();
      },
      clear() {
        reset();
        leftOut = null;
        endPaste();
      },
      // How far the paste has come, once it has run for a moment: null
      // before that and without a paste.
      pasteProgress(now) {
        if (!pasting() || now - pasteSince < BusyNotice) return null;
        return { taken: Math.min(pasteTaken, pasteLines), lines: pasteLines };
      },
      // The lines of a paste that Ctrl-C dropped, for the status line.
      leftOutText() {
        if (pasting() || leftOut === null) return '';
        return `Abbruch: ${leftOut} ${leftOut === 1 ? 'Zeile' : 'Zeilen'} des Texts ausgelassen`;
      },
    };
  })();

  let accepting = true;  // false where the program cannot run (a file:// page)

  function wakeProgram() {
    if (!wake) return;
    const w = wake;
    wake = null;
    setState('busy');
    w();
  }

  function deliver(key) {
    if (!accepting || document.body.dataset.state === 'ended') return;
    keys.push(key);
    if (program) wakeProgram();
  }

  function typeCharacter(character) {
    deliver(character);
  }

  // Text as keys: line ends are Enter, other control characters type
  // nothing. All of it waits for the program, which is woken once.
  function typeText(text) {
    if (!accepting || document.body.dataset.state === 'ended') return;
    const lines = text.replace(/\r\n?/g, '\n');
    if (lines === '') return;
    keys.push(lines);
    let count = 0;
    for (let i = lines.indexOf('\n'); i >= 0; i = lines.indexOf('\n', i + 1)) ++count;
    if (!lines.endsWith('\n')) ++count;
    keys.startPaste(count);
    if (program) wakeProgram();
    if (lastFrame) showStatus(lastFrame);
  }

  // Ctrl-C while the program computes: the request to stop; the rest of a
  // paste is dropped, and a wait for the storage ends as a failure.
  function interruptWork() {
    program._vorlix_request_interrupt();
    keys.drop();
    if (storageWait) storageWait.settle(false);
    if (lastFrame) showStatus(lastFrame);
  }

  // The key bytes of a key as the browser names it, a Ctrl-letter given as
  // its letter with `ctrl`; null for a key the calculator does not have.
  function keyBytes(key, ctrl) {
    if (ctrl) return [key.toLowerCase().charCodeAt(0) - 96];
    if (key in PlainKeys) return [PlainKeys[key]];
    if (key in ExtendedKeys) return [0, ExtendedKeys[key]];
    return null;
  }

  // Ctrl-C while the calculator computes stops the work; at a wait it is
  // the key it always is. Returns true when it stopped the work.
  function interrupted(key, ctrl) {
    if (!ctrl || key.toLowerCase() !== 'c' || document.body.dataset.state !== 'busy') return false;
    interruptWork();
    return true;
  }

  // A key pressed without a keyboard — a key of the touch row, or Enter,
  // Backspace and Delete of an on-screen keyboard: what the same key of a
  // keyboard does. A word still being composed is typed first.
  function pressKey(key, ctrl = false) {
    if (!accepting) return;
    if (document.body.dataset.state === 'ended') {
      if (key === 'Enter') $('restart').click();
      return;
    }
    if (interrupted(key, ctrl)) return;
    textInput.commit();
    const bytes = keyBytes(key, ctrl);
    if (bytes) deliver(bytes);
  }

  function onKeyDown(event) {
    if (!accepting || event.isComposing) return;
    const target = event.target;
    const key = event.key;
    // The link question takes j/J and n/N, as the calculator's questions do.
    if (linkAnswer && /^[jJnN]$/.test(key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      linkAnswer(/^[jJ]$/.test(key));
      return;
    }
    // Tab from the page's background reaches the calculator's field first.
    if (key === 'Tab' && (target === document.body || target === screen)
        && document.body.dataset.state !== 'ended') {
      event.preventDefault();
      keysInput.focus();
      return;
    }
    // Typing after a click on one of the page's buttons, or beside the
    // page's fields, goes to the calculator again, and the screen shows the
    // focus; Enter, Space and Tab stay the button's.
    if (target instanceof HTMLButtonElement && !['Enter', ' ', 'Tab'].includes(key)) {
      keysInput.focus();
    } else if (target === document.body || target === screen) {
      if (document.body.dataset.state !== 'ended') keysInput.focus();
    } else if (target !== keysInput) {
      return;
    }
    if (document.body.dataset.state === 'ended') {
      // The program has ended: Enter starts it again, other keys do nothing.
      if (key === 'Enter') {
        event.preventDefault();
        $('restart').click();
      }
      return;
    }
    const ctrl = event.ctrlKey && !event.altKey && !event.metaKey;
    let bytes = null;
    if (ctrl && /^[a-zA-Z]$/.test(key)) {
      const letter = key.toLowerCase();
      if (letter === 'v') return;  // the browser pastes; the paste becomes keys
      if (interrupted(letter, true)) {
        if (!hasSelection()) event.preventDefault();
        return;
      }
      if (letter === 'c' && hasSelection()) return;  // copy what is selected
      bytes = keyBytes(letter, true);
    } else if (event.ctrlKey || event.altKey || event.metaKey) {
      // AltGr (Ctrl and Alt together) types characters; other shortcuts
      // stay the browser's.
      if (!(event.ctrlKey && event.altKey) || [...key].length !== 1) return;
    }
    if (bytes === null) {
      bytes = keyBytes(key, false);
      if (bytes === null) {
        if ([...key].length !== 1) return;  // Tab, F5, F11, F12, dead keys and the like stay the browser's
        event.preventDefault();
        typeCharacter(key);
        return;
      }
    }
    event.preventDefault();
    deliver(bytes);
  }

  function hasSelection() {
    const selection = window.getSelection();
    return selection !== null && selection.toString() !== '';
  }

  // On-screen keyboards, input methods and autocorrection send text, not
  // keys (text_input.js takes it once it is final).
  const textInput = window.VorlixTextInput.attach(keysInput, { typeText, press: pressKey });

  function onPaste(event) {
    if (!accepting) return;
    const target = event.target;
    if (target !== keysInput && target !== document.body && target !== screen) return;
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  }

  // ---- files -------------------------------------------------------------------

  // The workspace folder in the program's memory mirrors the browser's
  // storage (storage.js): filled from it at the start, brought up to date
  // file by file when another tab changes a file, and when SAVE or LOAD is
  // about to look at one; a SAVE counts as done once the storage holds it.
  // `stored` holds what the storage holds, as far as this tab knows.

  // A write in progress (atomic_file: ".NAME.XXXXXX"): not a file to show.
  const isTemporary = (name) => /^\..+\.[A-Za-z0-9]{6}$/.test(name);

  function workspaceFiles() {
    const FS = program.FS;
    const files = [];
    for (const name of FS.readdir(WorkspaceFolder)) {
      if (name === '.' || name === '..' || isTemporary(name)) continue;
      const stat = FS.stat(`${WorkspaceFolder}/${name}`);
      if (FS.isFile(stat.mode)) files.push({ name, size: stat.size, time: stat.mtime.getTime() });
    }
    files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    return files;
  }

  // The name the program gave, from its memory.
  function fileName(path, length) {
    return new TextDecoder().decode(program.HEAPU8.subarray(path, path + length));
  }

  // The name of a file in the workspace folder, or null for a name that
  // leaves it ("../UP", "/tmp/ABS", "A/B"): such files could not be kept.
  function keptName(path) {
    if (path === '' || path === '.' || path === '..' || path.includes('/')) return null;
    return path;
  }

  // Makes the folder hold `file` ({ bytes, time }) under `name`, or not
  // hold the name when `file` is null, as the storage does.
  function mirror(name, file) {
    if (!program) return;
    const FS = program.FS;
    const path = `${WorkspaceFolder}/${name}`;
    const found = FS.analyzePath(path);
    if (file) {
      stored.set(name, file);
      if (found.exists && FS.isFile(found.object.mode) && sameBytes(FS.readFile(path), file.bytes)) return;
      FS.writeFile(path, file.bytes);
      FS.utime(path, file.time, file.time);
    } else {
      stored.delete(name);
      if (found.exists && FS.isFile(found.object.mode)) FS.unlink(path);
    }
    showFiles();
  }

  // Runs `work` (a promise of true or false) while the program waits for
  // its answer. Ctrl-C and the storage's own time limit end the wait as a
  // failure; the answer is given once.
  function waitForStorage(wakeUp, work) {
    let done = false;
    const settle = (ok) => {
      if (done) return;
      done = true;
      if (storageWait === wait) storageWait = null;
      wakeUp(ok ? 1 : 0);
    };
    const wait = { settle };
    storageWait = wait;
    work().then(settle, () => settle(false));
  }

  // Before SAVE or LOAD looks at `path`: the file as the storage holds it now.
  async function fetchFile(path) {
    const name = keptName(path);
    if (name === null) return false;
    mirror(name, await VorlixStorage.get(name));
    return true;
  }

  // After SAVE has written `path`: into the storage. When that fails, the
  // folder is put back as the storage holds it, and the new workspace is
  // offered as a download.
  async function storeFile(path) {
    const name = keptName(path);
    if (name === null) return false;
    const FS = program.FS;
    const filePath = `${WorkspaceFolder}/${name}`;
    const bytes = FS.readFile(filePath);
    const time = FS.stat(filePath).mtime.getTime();
    setStorage('saving');
    try {
      await VorlixStorage.put(name, bytes, time);
    } catch (error) {
      console.warn(`${name}: ${error && error.message}`);
      failedWorkspace = { name, bytes };
      mirror(name, stored.get(name) || null);
      setStorage('failed');
      return false;
    }
    failedWorkspace = null;
    mirror(name, { bytes, time });
    setStorage('saved');
    return true;
  }

  // Another tab changed `name`.
  VorlixStorage.onChange((name) => {
    if (!program || !storageWorks) return;
    VorlixStorage.get(name).then((file) => mirror(name, file), () => {});
  });

  function showNote() {
    const note = $('storage-note');
    const state = document.body.dataset.storage;
    let text;
    if (state === 'silent') {
      text = 'Der Speicher des Browsers antwortet nicht: die gespeicherten Dateien fehlen hier, bis er antwortet.';
    } else if (!storageWorks && state !== 'loading') {
      text = 'Der Speicher des Browsers ist nicht verfügbar: hier bleibt keine Datei gespeichert, SAVE meldet „speichern fehlgeschlagen“.';
    } else if (failedWorkspace) {
      text = `${failedWorkspace.name} ist nicht gespeichert: der Speicher des Browsers ist voll oder gesperrt. Die Dateien unten sind gespeichert.`;
    } else {
      text = 'Arbeitsbereiche (SAVE/LOAD) bleiben in diesem Browser gespeichert.';
    }
    if (note.textContent !== text) note.textContent = text;
    $('failed-download').hidden = failedWorkspace === null;
  }

  function filesMessage(text) {
    const message = $('files-message');
    message.textContent = text;
    message.hidden = text === '';
  }

  function setStorage(state) {
    document.body.dataset.storage = state;
    showNote();
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A file name as text that may wrap after "_" and "-" and before its
  // extension, never inside the extension.
  function breakableName(name) {
    const dot = name.lastIndexOf('.');
    const stem = dot > 0 ? name.slice(0, dot) : name;
    const parts = [];
    for (const piece of stem.split(/(?<=[_-])/)) {
      if (parts.length > 0) parts.push(document.createElement('wbr'));
      parts.push(document.createTextNode(piece));
    }
    if (dot > 0) {
      parts.push(document.createElement('wbr'));
      const extension = document.createElement('span');
      extension.className = 'extension';
      extension.textContent = name.slice(dot);
      parts.push(extension);
    }
    return parts;
  }

  let listedSignature = null;
  function showFiles() {
    if (!program) return;
    const files = workspaceFiles();
    const signature = JSON.stringify(files);
    if (signature === listedSignature) return;
    listedSignature = signature;
    const list = $('files');
    const items = files.map((file) => {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'name';
      name.append(...breakableName(file.name));
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = `${file.size} Bytes`;
      const get = document.createElement('button');
      get.type = 'button';
      get.textContent = 'Herunterladen';
      get.setAttribute('aria-label', `${file.name} herunterladen`);
      get.addEventListener('click', () => {
        download(file.name, program.FS.readFile(`${WorkspaceFolder}/${file.name}`), 'application/octet-stream');
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Löschen';
      remove.setAttribute('aria-label', `${file.name} löschen`);
      remove.addEventListener('click', () => {
        if (!window.confirm(`${file.name} löschen?`)) return;
        VorlixStorage.remove(file.name).then(() => mirror(file.name, null), () => {
          filesMessage(`${file.name}: löschen fehlgeschlagen.`);
        });
      });
      const actions = document.createElement('span');
      actions.className = 'actions';
      actions.append(size, get, remove);
      item.append(name, actions);
      return item;
    });
    if (items.length === 0) {
      const empty = document.createElement('li');
      empty.className = 'empty';
      empty.textContent = 'noch keine Dateien';
      items.push(empty);
    }
    list.replaceChildren(...items);
  }

  // The name an uploaded file gets: one that LOAD can name. Each run of
  // characters other than letters, digits, "_", "-" and "." (blanks,
  // parentheses, "=", characters the calculator's keyboard cannot type)
  // becomes one "_", a leading "." becomes "_" (except the name ".clc" that
  // a SAVE without a name writes), and ".clc" is appended when the last four
  // characters hold no "." (LOAD would look for that name). "My Work
  // (2).clc" becomes "My_Work_2.clc". Null when the name stays too long for
  // a LOAD line or has nothing left.
  function loadableName(uploaded) {
    if (uploaded === '.clc') return uploaded;
    // A letter the calculator reads as another character (one CP437 lacks
    // is read as its invalid character) could not be typed in LOAD's name.
    const typeable = (c) =>
      /[\p{L}\p{N}_.-]/u.test(c) && unicode[program._vorlix_character_key(c.codePointAt(0))] === c;
    let name = '';
    let run = false;
    for (const c of uploaded) {
      if (typeable(c)) {
        name += c;
        run = false;
      } else if (!run) {
        name += '_';
        run = true;
      }
    }
    name = name.replace(/_+\./g, '.').replace(/^_+|_+$/g, '').replace(/^\./, '_');
    if (!name.slice(-4).includes('.')) name += '.clc';
    if (name === '.clc' || name === '_.clc' || [...name].length > 75) return null;
    return name;
  }

  // A file from the user's disk into the storage and the workspace folder.
  async function upload(file) {
    const name = loadableName(file.name);
    if (name === null) {
      filesMessage(`${file.name}: dieser Name geht nicht (höchstens 75 Zeichen aus Buchstaben, Ziffern, „_“, „-“ und „.“).`);
      return;
    }
    const path = `${WorkspaceFolder}/${name}`;
    if (program.FS.analyzePath(path).exists && !window.confirm(`${name} ersetzen?`)) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const time = Date.now();
    try {
      await VorlixStorage.put(name, bytes, time);
    } catch (error) {
      failedWorkspace = { name, bytes };
      setStorage('failed');
      filesMessage(`${name}: speichern fehlgeschlagen.`);
      return;
    }
    failedWorkspace = null;
    mirror(name, { bytes, time });
    setStorage('saved');
    filesMessage(name === file.name ? '' : `${file.name} heißt hier ${name}, damit LOAD die Datei findet.`);
  }

  function printerText() {
    const FS = program ? program.FS : null;
    const now = FS && FS.analyzePath(PrinterFile).exists ? FS.readFile(PrinterFile, { encoding: 'utf8' }) : '';
    return printerKept + now;
  }

  function showPrinter() {
    const FS = program.FS;
    const found = FS.analyzePath(PrinterFile);
    const size = found.exists ? FS.stat(PrinterFile).size : 0;
    if (size === printerSize) return;
    printerSize = size;
    const panel = $('printer');
    panel.textContent = printerText();
    panel.scrollTop = panel.scrollHeight;
  }

  function refreshPanels() {
    if (!program) return;
    showFiles();
    showPrinter();
  }

  // ---- the workspace copy: a link (share.js), the session (session.js) ----------

  // The program writes the workspace as SAVE writes it into a file of
  // memory (WorkspaceCopy), while it waits at a line; the page reads it
  // from there. "Link kopieren" puts it into the page's address. A page
  // opened with such an address (or given one while open) asks first;
  // only on yes is the workspace written to /link/LINK.clc and
  // "LOAD(/link/LINK)" typed at the calculator's line, where the user sees
  // it run. Neither ever reaches the workspace files.
  const LinkLoaded = `${LinkFolder}/LINK.clc`;
  let copyWriting = false;   // the program writes WorkspaceCopy
  let memoryLoad = null;     // the file of memory the program may open, once
  let pendingLink = null;    // a link's workspace to load at the next line
  let linkAnswer = null;     // answers the open link question: answer(yes)

  const isMemoryFile = (name) => name.startsWith(`${LinkFolder}/`) || name.startsWith(`${MemoryFolder}/`);

  function linkMessage(text) {
    const message = $('link-message');
    message.textContent = text;
    message.hidden = text === '';
  }

  // The program waits at a line (not a question, the help window, a plot).
  const atLine = () => program && wake && lastFrame && lastFrame[FrameActivity] === Activity.AwaitingLine;

  // The workspace as SAVE writes it, or null when it could not be written.
  function workspaceCopy() {
    const FS = program.FS;
    if (FS.analyzePath(WorkspaceCopy).exists) FS.unlink(WorkspaceCopy);
    copyWriting = true;
    try {
      program._vorlix_write_workspace_copy();
    } finally {
      copyWriting = false;
    }
    if (!FS.analyzePath(WorkspaceCopy).exists) return null;
    const bytes = FS.readFile(WorkspaceCopy);
    FS.unlink(WorkspaceCopy);
    return bytes;
  }

  async function copyLink() {
    if (!atLine()) {
      linkMessage('Ein Link geht, sobald der Rechner auf eine Eingabezeile wartet.');
      return;
    }
    const bytes = workspaceCopy();
    if (bytes === null) {
      linkMessage('Der Arbeitsbereich ließ sich nicht schreiben.');
      return;
    }
    if (bytes.length === 0) {
      linkMessage('Der Arbeitsbereich ist leer: es gibt nichts zu teilen.');
      return;
    }
    let fragment;
    try {
      fragment = await VorlixShare.fragment(bytes);
    } catch (error) {
      linkMessage(`Der Arbeitsbereich ist für einen Link zu groß (höchstens ${VorlixShare.MaxLink} Zeichen).`);
      return;
    }
    const url = `${window.location.href.split('#')[0]}${fragment}`;
    window.history.replaceState(null, '', url);
    try {
      await navigator.clipboard.writeText(url);
      linkMessage(`Link kopiert (${url.length} Zeichen); er steht auch in der Adresszeile.`);
    } catch {
      linkMessage(`Der Link steht in der Adresszeile (${url.length} Zeichen): von dort kopieren.`);
    }
  }

  // Types the LOAD of a link's workspace once the program waits at a line.
  function loadPendingLink() {
    if (!pendingLink || !atLine()) return;
    const bytes = pendingLink;
    pendingLink = null;
    program.FS.writeFile(LinkLoaded, bytes);
    memoryLoad = LinkLoaded;
    if (lastFrame[FramePromptMode]) deliver([25]);  // Ctrl-Y: the line empty first
    typeText('LOAD(/link/LINK)\n');
  }

  // The address without its fragment: a link is answered once, and a
  // reload does not ask again.
  const forgetLink = () => window.history.replaceState(null, '', window.location.href.split('#')[0]);

  // A link in the address (at the start, or set on the open page): the
  // question, answered with its buttons or j/J and n/N as the calculator's
  // questions are.
  async function offerLink() {
    const hash = window.location.hash;
    if (!VorlixShare.holdsWorkspace(hash)) return;
    let bytes;
    try {
      bytes = await VorlixShare.workspace(hash);
    } catch (error) {
      linkMessage(error.message);
      forgetLink();
      return;
    }
    forgetLink();
    if (bytes.length === 0) {
      linkMessage('Der Link enthält einen leeren Arbeitsbereich: nichts zu laden.');
      return;
    }
    const offer = $('link-offer');
    offer.hidden = false;
    $('link-yes').focus();
    linkAnswer = (yes) => {
      linkAnswer = null;
      offer.hidden = true;
      keysInput.focus();
      if (!yes) return;
      pendingLink = bytes;
      loadPendingLink();
    };
  }

  // At each wait for a line: the workspace into the session when a command
  // has changed it. A storage that refuses it only changes the note.
  let keptSession = null;     // the bytes kept last (or restored)
  let sessionRestored = false; // this run started with the kept workspace
  let sessionFailed = false;  // the storage refused the session
  let startEmptyAsked = false; // "Leer beginnen" while the program worked

  function keepSession() {
    if (!atLine()) return;
    const bytes = workspaceCopy();
    if (bytes === null || (keptSession !== null && sameBytes(bytes, keptSession))) return;
    keptSession = bytes;
    const failed = !VorlixSession.keep(bytes);
    if (failed !== sessionFailed) {
      sessionFailed = failed;
      showSession();
    }
  }

  function showSession() {
    let text = '';
    if (sessionFailed) {
      text = 'Der Speicher des Browsers nimmt die Sitzung nicht an: der Arbeitsbereich bleibt beim Neuladen nicht erhalten.';
    } else if (sessionRestored) {
      text = 'Arbeitsbereich der letzten Sitzung wiederhergestellt.';
    }
    $('session-text').textContent = text;
    $('session-empty').hidden = !sessionRestored;
    $('session-note').hidden = text === '';
  }

  // "Leer beginnen": the kept session is forgotten and the calculator starts
  // without it. The program is left where it waits (it never runs again).
  function startEmpty() {
    startEmptyAsked = false;
    VorlixSession.clear();
    keptSession = null;
    sessionRestored = false;
    showSession();
    start({ empty: true });
  }

  // ---- start -------------------------------------------------------------------

  // A start that failed: the reason in words, and "Neu starten" to try again.
  function startFailed(text) {
    compiled = null;
    program = null;
    wake = null;
    setState('failed');
    status.textContent = text;
    screen.textContent = 'Der Rechner lädt nicht.';
    screenText.textContent = '';
    $('restart').hidden = false;
  }

  // The calculator's module, its response looked at before it is compiled:
  // a missing file (a server's "not found" page) or one that is no
  // WebAssembly is named as such, never compiled.
  async function compileProgram() {
    let response;
    try {
      response = await fetch('vorlix.wasm');
    } catch {
      throw new Error('Der Rechner lädt nicht: keine Verbindung zum Server. Später noch einmal versuchen.');
    }
    if (!response.ok) throw new Error(`Der Rechner lädt nicht: vorlix.wasm fehlt auf dem Server (${response.status}).`);
    let bytes;
    try {
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch {
      throw new Error('Der Rechner lädt nicht: die Verbindung brach ab. Später noch einmal versuchen.');
    }
    const magic = [0x00, 0x61, 0x73, 0x6d];
    if (bytes.length < 8 || magic.some((b, i) => bytes[i] !== b)) {
      throw new Error('Der Rechner lädt nicht: vorlix.wasm ist kein Programm (der Server schickt etwas anderes).');
    }
    try {
      return await WebAssembly.compile(bytes);
    } catch {
      throw new Error('Der Rechner lädt nicht: vorlix.wasm ist beschädigt.');
    }
  }

  // The program compiled once; "Neu starten" instantiates it again, with
  // no network and no second compile.
  function instantiate(imports, receive) {
    compiled = compiled || compileProgram();
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)),
      (error) => startFailed(error.message))
      .catch(() => startFailed('Der Rechner lädt nicht: er lässt sich in diesem Browser nicht starten.'));
    return {};
  }

  // Starts the calculator, with the workspace kept from the last session
  // unless `empty`.
  function start({ empty = false } = {}) {
    if (typeof window.createVorlix !== 'function') {
      startFailed('Die Seite lädt nicht vollständig: vorlix.js fehlt. Später noch einmal laden.');
      return;
    }
    const restored = empty ? null : VorlixSession.load();
    sessionRestored = restored !== null;
    keptSession = restored;
    showSession();
    setState('starting');
    setStorage('loading');
    if (program) printerKept = printerText();
    program = null;
    wake = null;
    lastFrame = null;
    lastDots = null;
    transcriptLength = 0;
    announcer.reset();
    announcedPlot = null;
    printerSize = -1;
    listedSignature = null;
    storageWorks = false;
    stored.clear();
    $('restart').hidden = true;
    keysInput.focus();
    window.createVorlix({
      page,
      locateFile: (path) => path,
      instantiateWasm: instantiate,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdir(WorkspaceFolder);
        FS.mkdir(LinkFolder);
        FS.mkdir(MemoryFolder);
        FS.chdir(WorkspaceFolder);
        if (restored) {
          FS.writeFile(SessionLoaded, restored);
          memoryLoad = SessionLoaded;
        }
        // The program starts with the stored files, or without them once
        // the storage has been silent for StartWait (they follow when it
        // answers).
        module.addRunDependency('workspace');
        let waiting = true;
        const go = () => {
          if (waiting) module.removeRunDependency('workspace');
          waiting = false;
        };
        const timer = setTimeout(() => {
          setStorage('silent');
          go();
        }, StartWait);
        VorlixStorage.list().then((files) => {
          for (const file of files) {
            if (isTemporary(file.name)) continue;
            const path = `${WorkspaceFolder}/${file.name}`;
            FS.writeFile(path, file.bytes);
            FS.utime(path, file.time, file.time);
            stored.set(file.name, file);
          }
          storageWorks = true;
          setStorage('saved');
          showFiles();
        }, (error) => {
          console.warn(`storage: ${error && error.message}`);
          setStorage('failed');
        }).finally(() => {
          clearTimeout(timer);
          go();
        });
      }],
    }).then((module) => {
      program = module;
      unicode = [];
      for (let code = 0; code < 256; ++code) {
        unicode.push(String.fromCodePoint(module._vorlix_cp437_to_unicode(code)));
      }
      const rgb = (c) => [(c >> 16) & 255, (c >> 8) & 255, c & 255];
      pictureColours = [rgb(module._vorlix_picture_colour(0)), rgb(module._vorlix_picture_colour(1))];
      dotSize = module._vorlix_picture_dot_size();
      setState('busy');
      // The kept workspace is loaded as a line of the command line: before
      // the banner, its assignments not shown.
      module.callMain(restored ? [`LOAD(${SessionLoaded.replace(/\.clc$/, '')})`] : []);
    });
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  window.VorlixTouchKeys.build($('touch-keys'), $('touch-toggle'), pressKey);
  window.VorlixTouchKeys.describe($('hint'));
  window.VorlixTouchKeys.keepInView(keysInput, () => {
    const top = $('lcd').getBoundingClientRect().top;
    const row = $('touch-keys');
    const bottom = (row.hidden ? status : row).getBoundingClientRect().bottom;
    return { top, bottom };
  });
  $('read-screen').addEventListener('click', () => {
    if (!lastFrame) return;
    announcer.say(lastFrame[FrameVideoMode] === GraphicsMode ? plot.getAttribute('aria-label') : readableRows(lastFrame).join('\n'));
  });
  $('lcd').addEventListener('click', () => {
    if (!hasSelection()) keysInput.focus();
  });
  $('restart').addEventListener('click', () => start());
  $('session-empty').addEventListener('click', () => {
    if (wake || !program || ['ended', 'failed'].includes(document.body.dataset.state)) startEmpty();
    else startEmptyAsked = true;  // at the program's next wait
  });
  $('link-yes').addEventListener('click', () => { if (linkAnswer) linkAnswer(true); });
  $('link-no').addEventListener('click', () => { if (linkAnswer) linkAnswer(false); });
  window.addEventListener('hashchange', () => { offerLink(); });
  $('upload').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file && program) upload(file);
  });
  $('link-copy').addEventListener('click', () => { copyLink(); });
  $('failed-download').addEventListener('click', () => {
    if (failedWorkspace) download(failedWorkspace.name, failedWorkspace.bytes, 'application/octet-stream');
  });
  $('plot-download').addEventListener('click', () => {
    if (!lastPlot) return;
    const canvas = document.createElement('canvas');
    canvas.width = DotColumns * dotSize;
    canvas.height = DotRows * dotSize;
    drawDots(canvas, lastPlot);
    canvas.toBlob((blob) => download('vorlix-plot.png', blob, 'image/png'), 'image/png');
    keysInput.focus();  // the plot still waits for its key
  });
  $('printer-download').addEventListener('click', () => {
    download('LPT1.txt', new TextEncoder().encode(printerText()), 'text/plain;charset=utf-8');
  });
  $('printer-clear').addEventListener('click', () => {
    printerKept = '';
    if (program && program.FS.analyzePath(PrinterFile).exists) program.FS.truncate(PrinterFile, 0);
    printerSize = -1;
    if (program) showPrinter(); else $('printer').textContent = '';
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // For tests and the curious: the teletype text so far, as the native
  // program writes it to standard output.
  window.vorlixPage = {
    transcript: () => cp437Text(transcript.subarray(0, transcriptLength)),
    pendingKeys: () => keys.length(),
  };

  // A page opened as a file cannot load its program: the browser loads
  // WebAssembly only from a server.
  if (window.location.protocol === 'file:') {
    accepting = false;
    document.body.dataset.state = 'unserved';
    status.textContent = 'Diese Seite muss von einem Webserver kommen, nicht aus einer Datei. '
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
      typeText(early.text);
    } else {
      onKeyDown({ ...early, target: keysInput, isComposing: false, preventDefault() {} });
    }
  }
  start();
  offerLink();
})();
