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
//            taken), "ended" (after E; the last screen stays)
//   storage: "loading", "syncing", "saved" or "failed" (the workspace folder)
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
  const QueueLimit = 4096;  // keys typed ahead; more are dropped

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

  let program = null;        // the running program's module (kept after its end for the files)
  let unicode = [];          // CP437 code → the character shown
  let pictureColours = null; // [empty, set] as [r, g, b]
  let dotSize = 4;
  let lastFrame = null;      // the bytes of the frame shown last
  let lastDots = null;       // the dot plane shown last
  let lastPlot = null;       // the dot plane of the last finished plot
  let transcript = '';       // the teletype text since the start
  const queue = [];          // whole keys (arrays of bytes) not yet taken
  let wake = null;           // resumes the waiting program
  let storageSignature = ''; // the workspace folder as last saved
  let syncing = false;
  let syncAgain = false;
  let printerSize = -1;
  let restartPending = false;  // a restart waits for the storage to be written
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
  const setStorage = (state) => {
    document.body.dataset.storage = state;
    if (state === 'failed') {
      $('storage-note').textContent = 'Der Speicher des Browsers ist nicht verfügbar: Dateien gehen beim Neuladen verloren.';
    }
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
      } else {
        plot.hidden = true;
        screen.hidden = false;
        if (!lastFrame || !sameBytes(lastFrame, bytes)) drawScreen(bytes);
      }
      lastFrame = bytes.slice();
      showStatus(bytes);
    },
    transcript(text, length) {
      const bytes = program.HEAPU8.subarray(text, text + length);
      let s = '';
      for (const b of bytes) s += b === 10 ? '\n' : unicode[b];
      transcript += s;
    },
    keysWaiting() { return queue.length; },
    waitForKeys(wakeUp) {
      wake = wakeUp;
      setState('waiting');
      refreshPanels();
    },
    takeKeys(buffer, room) {
      let n = 0;
      while (queue.length > 0 && n + queue[0].length <= room) {
        const key = queue.shift();
        program.HEAPU8.set(key, buffer + n);
        n += key.length;
      }
      return n;
    },
    yieldOnce(wakeUp) {
      yieldWake = wakeUp;
      yieldChannel.port2.postMessage(null);
    },
    plotPicture(dots) {
      lastPlot = program.HEAPU8.slice(dots, dots + DotColumns * DotRows);
      $('plot-download').disabled = false;
    },
    ended() {
      wake = null;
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
    const cursor = (bytes[FrameCursorRow] - 1) * Columns + bytes[FrameCursorColumn] - 1;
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
    let s = '';
    for (const b of texts) s += b === 10 ? '\n' : unicode[b];
    const labels = s.split('\n').map((t) => t.trim()).filter((t) => t !== '').join(' ');
    const text = labels === '' ? 'Plot' : `Plot: ${labels}`;
    if (plot.getAttribute('aria-label') !== text) {
      plot.setAttribute('aria-label', text);
      plot.textContent = text;
    }
  }

  // The status line: the program's own words for its state (what a wait
  // expects, the editor's mode, how to stop long work, its end).
  const statusDecoder = new TextDecoder();
  function showStatus() {
    const state = document.body.dataset.state;
    const working = state === 'busy' && performance.now() - busySince >= BusyNotice;
    const at = program._vorlix_status_text(working ? 1 : 0, state === 'ended' ? 1 : 0);
    const heap = program.HEAPU8;
    const text = statusDecoder.decode(heap.subarray(at, heap.indexOf(0, at)));
    if (status.textContent !== text) status.textContent = text;
  }

  // ---- keys --------------------------------------------------------------------

  function deliver(key) {
    if (!program || document.body.dataset.state === 'ended') return;
    if (queue.length >= QueueLimit) return;
    queue.push(key);
    if (wake) {
      const w = wake;
      wake = null;
      setState('busy');
      w();
    }
  }

  function typeCharacter(character) {
    const code = program._vorlix_character_key(character.codePointAt(0));
    if (code >= 0) deliver([code]);
  }

  // Text as keys: line ends are Enter, other control characters type nothing.
  function typeText(text) {
    for (const character of text.replace(/\r\n?/g, '\n')) {
      if (character === '\n') {
        deliver([13]);
      } else {
        typeCharacter(character);
      }
    }
  }

  function onKeyDown(event) {
    if (!program || event.isComposing) return;
    const target = event.target;
    const key = event.key;
    // Typing after a click on one of the page's buttons goes to the
    // calculator again; Enter, Space and Tab stay the button's.
    if (target instanceof HTMLButtonElement && !['Enter', ' ', 'Tab'].includes(key)) {
      keysInput.focus();
    } else if (target !== keysInput && target !== document.body && target !== screen) {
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
      if (letter === 'c') {
        if (document.body.dataset.state === 'busy') {
          program._vorlix_request_interrupt();
          if (!hasSelection()) event.preventDefault();
          return;
        }
        if (hasSelection()) return;  // copy what is selected
      }
      bytes = [letter.charCodeAt(0) - 96];
    } else if (event.ctrlKey || event.altKey || event.metaKey) {
      // AltGr (Ctrl and Alt together) types characters; other shortcuts
      // stay the browser's.
      if (!(event.ctrlKey && event.altKey) || [...key].length !== 1) return;
    }
    if (bytes === null) {
      if (key in PlainKeys) {
        bytes = [PlainKeys[key]];
      } else if (key in ExtendedKeys) {
        bytes = [0, ExtendedKeys[key]];
      } else if ([...key].length === 1) {
        event.preventDefault();
        typeCharacter(key);
        return;
      } else {
        return;  // Tab, F5, F11, F12, dead keys and the like stay the browser's
      }
    }
    event.preventDefault();
    deliver(bytes);
  }

  function hasSelection() {
    const selection = window.getSelection();
    return selection !== null && selection.toString() !== '';
  }

  // On-screen keyboards send what they typed as input, not as keys.
  function onInput(event) {
    if (event.inputType === 'deleteContentBackward') {
      deliver([8]);
    } else if (event.inputType === 'insertLineBreak') {
      deliver([13]);
    } else if (event.data) {
      typeText(event.data);
    }
    keysInput.value = '';
  }

  function onPaste(event) {
    if (!program) return;
    const target = event.target;
    if (target !== keysInput && target !== document.body && target !== screen) return;
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  }

  // ---- files -------------------------------------------------------------------

  function workspaceFiles() {
    const FS = program.FS;
    const files = [];
    for (const name of FS.readdir(WorkspaceFolder)) {
      if (name.startsWith('.')) continue;  // the folder's entries, unfinished writes
      const stat = FS.stat(`${WorkspaceFolder}/${name}`);
      if (FS.isFile(stat.mode)) files.push({ name, size: stat.size, time: stat.mtime.getTime() });
    }
    files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    return files;
  }

  // Writes the workspace folder to the browser's storage when it changed.
  function persist() {
    if (!program) return;
    const signature = JSON.stringify(workspaceFiles());
    if (signature === storageSignature && !syncAgain) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    syncAgain = false;
    setStorage('syncing');
    program.FS.syncfs(false, (error) => {
      syncing = false;
      if (!error) storageSignature = signature;
      if (!error && syncAgain) {
        persist();
        return;
      }
      setStorage(error ? 'failed' : 'saved');
      if (restartPending) {
        restartPending = false;
        start();
      }
    });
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

  let listedSignature = null;
  function showFiles() {
    const files = workspaceFiles();
    const signature = JSON.stringify(files);
    if (signature === listedSignature) return;
    listedSignature = signature;
    const list = $('files');
    const items = files.map((file) => {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = file.name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = `${file.size} Bytes`;
      const get = document.createElement('button');
      get.type = 'button';
      get.textContent = 'Herunterladen';
      get.addEventListener('click', () => {
        download(file.name, program.FS.readFile(`${WorkspaceFolder}/${file.name}`), 'application/octet-stream');
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Löschen';
      remove.addEventListener('click', () => {
        if (!window.confirm(`${file.name} löschen?`)) return;
        program.FS.unlink(`${WorkspaceFolder}/${file.name}`);
        refreshPanels();
      });
      item.append(name, size, get, remove);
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

  // A .clc from the user's disk into the workspace folder, under its own
  // name (a name that would hide the file or leave the folder is refused).
  async function upload(file) {
    const name = file.name;
    if (name.startsWith('.') || name.includes('/') || name.includes('\\') || name.length > 76) {
      window.alert(`${name}: dieser Name geht nicht.`);
      return;
    }
    const path = `${WorkspaceFolder}/${name}`;
    if (program.FS.analyzePath(path).exists && !window.confirm(`${name} ersetzen?`)) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    program.FS.writeFile(path, bytes);
    refreshPanels();
  }

  function showPrinter() {
    const FS = program.FS;
    const found = FS.analyzePath(PrinterFile);
    const size = found.exists ? FS.stat(PrinterFile).size : 0;
    if (size === printerSize) return;
    printerSize = size;
    const text = size > 0 ? FS.readFile(PrinterFile, { encoding: 'utf8' }) : '';
    const panel = $('printer');
    panel.textContent = text;
    panel.scrollTop = panel.scrollHeight;
  }

  function refreshPanels() {
    if (!program) return;
    showFiles();
    showPrinter();
    persist();
  }

  // ---- start -------------------------------------------------------------------

  function start() {
    setState('starting');
    setStorage('loading');
    queue.length = 0;
    wake = null;
    lastFrame = null;
    lastDots = null;
    transcript = '';
    printerSize = -1;
    listedSignature = null;
    $('restart').hidden = true;
    keysInput.focus();
    window.createVorlix({
      page,
      locateFile: (path) => path,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdir(WorkspaceFolder);
        FS.mount(module.IDBFS, {}, WorkspaceFolder);
        FS.chdir(WorkspaceFolder);
        module.addRunDependency('workspace');
        FS.syncfs(true, (error) => {
          setStorage(error ? 'failed' : 'saved');
          module.removeRunDependency('workspace');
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
      storageSignature = JSON.stringify(workspaceFiles());
      setState('busy');
      module.callMain([]);
    });
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  keysInput.addEventListener('input', onInput);
  $('lcd').addEventListener('click', () => {
    if (!hasSelection()) keysInput.focus();
  });
  $('restart').addEventListener('click', () => {
    // A new program reads the storage afresh: what the old one wrote first.
    if (syncing) {
      restartPending = true;
    } else {
      start();
    }
  });
  $('upload').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file && program) upload(file);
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
    const bytes = program && program.FS.analyzePath(PrinterFile).exists ? program.FS.readFile(PrinterFile) : new Uint8Array(0);
    download('LPT1.txt', bytes, 'text/plain;charset=utf-8');
  });
  $('printer-clear').addEventListener('click', () => {
    if (program && program.FS.analyzePath(PrinterFile).exists) program.FS.truncate(PrinterFile, 0);
    printerSize = -1;
    showPrinter();
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // For tests and the curious: the teletype text so far, as the native
  // program writes it to standard output.
  window.vorlixPage = {
    transcript: () => transcript,
    pendingKeys: () => queue.length,
  };

  start();
})();
