// screen.js — the calculator's screen, its plot and its status line.
//
// Shows each frame the program hands over (screen.js reads its layout from
// the program's own table, page.layout): the 40 × 8 cells as text in the
// DOM, in runs of one look, the same rows for screen readers without the
// blanks that pad them, the dot plane on the canvas with the plot's labels
// as its text, and the status line in the program's own words. Every text
// goes in as a text node, never as HTML.
'use strict';

window.VorlixScreen = {
  // How far long work (or a paste) has come changes in the status line at
  // most this often (milliseconds); any other change shows at once.
  ProgressInterval: 100,

  // `page`: the page's shared state (page.js); its fields are read when
  // they are needed, so that a new run's program and frame are seen.
  attach(page) {
    const { screen, plot, status, screenText, announcer } = page.elements;
    const statusSaid = document.getElementById('status-said');
    const statusDecoder = new TextDecoder();
    const progressInterval = this.ProgressInterval;
    let statusShownAt = 0;
    let announcedPlot = null;

    // CP437 bytes as the text they show, LF as a line end.
    function cp437Text(bytes) {
      const unicode = page.unicode;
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
    // reverse video), the editor's markers (► and ◄), the cursor.
    function cellClass(bytes, i, attributes, cursor, insert) {
      const code = bytes[i];
      const attribute = bytes[attributes + i];
      let c = '';
      if (attribute & 0x08) c += ' bold';
      if (attribute & 0x70) c += ' reverse';
      if (code === 16 || code === 17) c += ' marker';
      if (i === cursor) c += insert ? ' cursor' : ' cursor block';
      return c.trim();
    }

    // The screen as its rows, in runs of one look.
    function drawScreen(bytes) {
      const { columns, rows, frame, activity } = page.layout;
      const unicode = page.unicode;
      // The cursor shows where a line is typed or edited; not while a window
      // waits for its key, nor while a paste is typed.
      const typing = [activity.awaitingLine, activity.awaitingYesNo, activity.editingHelp].includes(bytes[frame.activity]);
      const cursor = typing && !page.keys.pasting() ? (bytes[frame.cursorRow] - 1) * columns + bytes[frame.cursorColumn] - 1 : -1;
      const insert = bytes[frame.promptMode] === 0 || bytes[frame.insertMode] === 1;
      const out = document.createDocumentFragment();
      for (let row = 0; row < rows; ++row) {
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
        for (let column = 0; column < columns; ++column) {
          const i = row * columns + column;
          const c = cellClass(bytes, i, frame.attributes, cursor, insert);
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
    // that pad it to its full width, empty rows left out.
    function readableRows(bytes) {
      const { columns, rows } = page.layout;
      const unicode = page.unicode;
      const texts = [];
      for (let row = 0; row < rows; ++row) {
        let text = '';
        for (let column = 0; column < columns; ++column) text += unicode[bytes[row * columns + column]];
        text = text.trimEnd();
        if (text.trim() !== '') texts.push(text);
      }
      return texts;
    }

    function showScreenText(bytes) {
      const rows = readableRows(bytes).map((text) => {
        const item = document.createElement('p');
        item.textContent = text;
        return item;
      });
      screenText.replaceChildren(...rows);
    }

    // The dot plane as the picture: each dot a square of the picture's dot
    // size in pixels, in its colours (page.picture, from the program).
    function drawDots(canvas, dots) {
      const { dotColumns, dotRows } = page.layout;
      const { colours, dotSize } = page.picture;
      const width = dotColumns * dotSize;
      const context = canvas.getContext('2d');
      const image = context.createImageData(width, dotRows * dotSize);
      const pixels = image.data;
      for (let y = 0; y < dotRows * dotSize; ++y) {
        const dotRow = Math.floor(y / dotSize) * dotColumns;
        for (let x = 0; x < width; ++x) {
          const colour = colours[dots[dotRow + Math.floor(x / dotSize)] !== 0 ? 1 : 0];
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
    const figuresApart = (text) => text.replace(/[\d. ]/g, '');
    function showStatus() {
      const program = page.program;
      const state = document.body.dataset.state;
      const now = performance.now();
      const working = state === 'busy' && now - page.busySince >= page.BusyNotice;
      const paste = state === 'ended' ? null : page.keys.pasteProgress(now);
      const at = program._vorlix_status_text(working ? 1 : 0, state === 'ended' ? 1 : 0,
                                             paste ? paste.taken : 0, paste ? paste.lines : 0);
      const heap = program.HEAPU8;
      const words = statusDecoder.decode(heap.subarray(at, heap.indexOf(0, at)));
      const left = state === 'ended' ? '' : page.keys.leftOutText();
      const text = left === '' ? words : `${left} · ${words}`;
      const shown = status.textContent;
      if (shown === text) return;
      if (figuresApart(shown) === figuresApart(text) && now - statusShownAt < progressInterval) return;
      status.textContent = text;
      statusShownAt = now;
      // A screen reader is told when the state changes, not each new figure.
      if (figuresApart(text) !== figuresApart(statusSaid.textContent)) statusSaid.textContent = text;
    }

    return {
      cp437Text,
      sameBytes,
      readableRows,
      drawDots,
      showStatus,

      // A frame of the program: `frame`, `dots` and `texts` (of
      // `textsLength` bytes) are addresses in its memory.
      present(frame, dots, texts, textsLength) {
        const { frame: layout, dotColumns, dotRows, graphicsMode } = page.layout;
        const heap = page.program.HEAPU8;
        const bytes = heap.subarray(frame, frame + layout.size);
        if (bytes[layout.videoMode] === graphicsMode) {
          const plane = heap.subarray(dots, dots + dotColumns * dotRows);
          if (!page.lastDots || !sameBytes(page.lastDots, plane)) drawDots(plot, plane);
          page.lastDots = plane.slice();
          labelPlot(heap.subarray(texts, texts + textsLength));
          plot.hidden = false;
          screen.hidden = true;
          screenText.hidden = true;
        } else {
          plot.hidden = true;
          screen.hidden = false;
          screenText.hidden = false;
          if (!page.lastFrame || !sameBytes(page.lastFrame, bytes)) drawScreen(bytes);
        }
        page.lastFrame = bytes.slice();
        showStatus();
      },

      // At a wait: the lines written since the last one, and a plot once.
      announceWait() {
        const frame = page.lastFrame;
        announcer.wait(frame !== null && frame[page.layout.frame.activity] === page.layout.activity.awaitingLine);
        const label = plot.hidden ? null : plot.getAttribute('aria-label');
        if (label !== announcedPlot && label !== null) announcer.say(label);
        announcedPlot = label;
      },

      // What the screen shows now, for "Bildschirm vorlesen".
      spoken() {
        const frame = page.lastFrame;
        if (!frame) return null;
        if (frame[page.layout.frame.videoMode] === page.layout.graphicsMode) return plot.getAttribute('aria-label');
        return readableRows(frame).join('\n');
      },

      // A new run: nothing of the old one is shown or told.
      reset() {
        page.lastFrame = null;
        page.lastDots = null;
        announcedPlot = null;
      },
    };
  },
};
