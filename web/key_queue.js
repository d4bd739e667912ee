// key_queue.js — the keys typed and not yet taken by the program.
//
// The keys wait in order and without a limit: a paste of any length is
// typed completely, as fast as the program takes its keys (it lets the
// page run between slices, so the page repaints, shows the paste's
// progress and takes a Ctrl-C). Keys typed before the program is ready
// wait here too and are taken when it starts; a character waits as itself
// until the program turns it into its key byte, and a named key (Enter,
// F1, an arrow) as its name until the program's key table gives its bytes.
'use strict';

window.VorlixKeyQueue = {
  // A paste of this many lines shows its progress.
  PasteNotice: 20,

  // The queue. What only the running program knows comes from `program`:
  //   characterKey(point)  the key byte of a typed character, -1 for none
  //   namedKey(name)       the bytes of a named key of the machine's keyboard
  //   queuedLineEnds()     the line ends in the machine's own key queue
  // `noticeAfter`: the milliseconds a paste runs before its progress shows.
  create(program, noticeAfter) {
    const pasteNotice = this.PasteNotice;
    // Whole keys in order: strings of typed text (its line ends "\n" are
    // Enter) taken from `offset` on, arrays of key bytes, or { name } of a
    // named key.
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
    const enter = () => program.namedKey('Enter')[0];
    const code = (point) => {
      if (point > 0xFFFF) return program.characterKey(point);
      if (codes[point] === -2) codes[point] = point === 10 ? enter() : program.characterKey(point);
      return codes[point];
    };
    const bytesOf = (key) => (key.name === undefined ? key : program.namedKey(key.name));
    const isEnter = (bytes) => bytes.length === 1 && bytes[0] === enter();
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
        if (lines < pasteNotice) return;
        if (!pasting()) pasteSince = performance.now();
        pasteLines += lines;
        document.body.dataset.paste = 'running';
      },
      // Moves whole keys into `heap` at `buffer`, at most `room` bytes.
      take(heap, buffer, room) {
        const enterByte = enter();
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
              if (byte === enterByte && pasting()) ++pasteTaken;
            }
            if (offset < key.length) break;
          } else {
            const bytes = bytesOf(key);
            if (n + bytes.length > room) break;
            heap.set(bytes, buffer + n);
            n += bytes.length;
            pending -= 1;
            if (pasting() && isEnter(bytes)) ++pasteTaken;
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
            const text = typeof key === 'string' ? (i === head ? key.slice(offset) : key) : (isEnter(bytesOf(key)) ? '\n' : 'k');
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
          leftOut = lines + (lineOpen ? 1 : 0) + program.queuedLineEnds();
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
        if (!pasting() || now - pasteSince < noticeAfter) return null;
        return { taken: Math.min(pasteTaken, pasteLines), lines: pasteLines };
      },
      // The lines of a paste that Ctrl-C dropped, for the status line.
      leftOutText() {
        if (pasting() || leftOut === null) return '';
        return `Abbruch: ${leftOut} ${leftOut === 1 ? 'Zeile' : 'Zeilen'} des Texts ausgelassen`;
      },
    };
  },
};
