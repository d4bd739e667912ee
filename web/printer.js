// printer.js — the printer panel: what the calculator printed, to read and download.
//
// The program prints into a file of its memory (PrinterFile, set by its
// entry on the page); the panel shows that file whenever the program
// waits, keeps the text of the runs before "Neu starten" until the page is
// reloaded, downloads it all as LPT1.txt (UTF-8) and clears it.
'use strict';

window.VorlixPrinter = {
  File: '/printer/LPT1.txt',

  // `page`: the page's shared state (page.js).
  attach(page) {
    const File = this.File;
    const panel = document.getElementById('printer');
    let size = -1;     // the file's size shown last
    let kept = '';     // the printer's text of the runs before "Neu starten"

    function text() {
      const FS = page.program ? page.program.FS : null;
      const now = FS && FS.analyzePath(File).exists ? FS.readFile(File, { encoding: 'utf8' }) : '';
      return kept + now;
    }

    function show() {
      const FS = page.program.FS;
      const found = FS.analyzePath(File);
      const now = found.exists ? FS.stat(File).size : 0;
      if (now === size) return;
      size = now;
      panel.textContent = text();
      panel.scrollTop = panel.scrollHeight;
    }

    document.getElementById('printer-download').addEventListener('click', () => {
      page.download('LPT1.txt', new TextEncoder().encode(text()), 'text/plain;charset=utf-8');
    });
    document.getElementById('printer-clear').addEventListener('click', () => {
      kept = '';
      const program = page.program;
      if (program && program.FS.analyzePath(File).exists) program.FS.truncate(File, 0);
      size = -1;
      if (program) show(); else panel.textContent = '';
    });

    return {
      show,
      // A new run: the text printed so far is kept before what it prints.
      reset() {
        if (page.program) kept = text();
        size = -1;
      },
    };
  },
};
