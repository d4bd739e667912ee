// start.js — loading, compiling and starting the calculator.
//
// The program (vorlix.js, vorlix.wasm) is fetched and compiled once; each
// start ("Neu starten", "Leer beginnen") instantiates it again, with no
// network and no second compile. Before the program runs, the start reads
// the program's own table (vorlix_page_layout: the screen's size, the
// frame's layout, its activities, its keys) and its CP437 display table,
// so that no script keeps a copy of them. A start that fails says why in
// words, and "Neu starten" tries again.
'use strict';

window.VorlixStart = {
  StartWait: 3000,  // milliseconds the start waits for the stored files

  // `page`: the page's shared state (page.js).
  attach(page) {
    const startWait = this.StartWait;
    const { screen, screenText, status, keysInput, announcer } = page.elements;
    const restartButton = document.getElementById('restart');
    let compiled = null;  // the compiled program, kept for "Neu starten"

    // A start that failed: the reason in words, and "Neu starten" to try again.
    function startFailed(text) {
      compiled = null;
      page.program = null;
      page.wake = null;
      page.setState('failed');
      status.textContent = text;
      screen.textContent = 'Der Rechner lädt nicht.';
      screenText.textContent = '';
      restartButton.hidden = false;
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

    // What the page reads of the program once it is there: its table, its
    // display table and the plot picture's colours and dot size.
    function readProgram(module) {
      const heap = module.HEAPU8;
      const at = module._vorlix_page_layout();
      page.layout = JSON.parse(new TextDecoder().decode(heap.subarray(at, heap.indexOf(0, at))));
      const unicode = [];
      for (let code = 0; code < 256; ++code) {
        unicode.push(String.fromCodePoint(module._vorlix_cp437_to_unicode(code)));
      }
      page.unicode = unicode;
      const rgb = (c) => [(c >> 16) & 255, (c >> 8) & 255, c & 255];
      page.picture = {
        colours: [rgb(module._vorlix_picture_colour(0)), rgb(module._vorlix_picture_colour(1))],
        dotSize: module._vorlix_picture_dot_size(),
      };
    }

    // Starts the calculator, with the workspace kept from the last session
    // unless `empty`.
    function start({ empty = false } = {}) {
      if (typeof window.createVorlix !== 'function') {
        startFailed('Die Seite lädt nicht vollständig: vorlix.js fehlt. Später noch einmal laden.');
        return;
      }
      const restored = page.copy.startSession(empty);
      page.setState('starting');
      page.files.reset();
      page.printer.reset();
      page.program = null;
      page.wake = null;
      page.screen.reset();
      page.transcript.reset();
      announcer.reset();
      restartButton.hidden = true;
      keysInput.focus();
      let firstLine = null;
      window.createVorlix({
        page: page.calls,
        locateFile: (path) => path,
        instantiateWasm: instantiate,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [(module) => {
          const FS = module.FS;
          firstLine = page.copy.prepare(FS, restored);
          // The program starts with the stored files, or without them once
          // the storage has been silent for StartWait (they follow when it
          // answers).
          module.addRunDependency('workspace');
          page.files.load(FS, startWait, () => module.removeRunDependency('workspace'));
        }],
      }).then((module) => {
        page.program = module;
        readProgram(module);
        page.setState('busy');
        // The kept workspace is loaded as a line of the command line: before
        // the banner, its assignments not shown.
        module.callMain(firstLine ? [firstLine] : []);
      });
    }

    return { start };
  },
};
