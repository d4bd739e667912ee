// announce.js — what the calculator writes, told to screen readers.
//
// The page hands over the teletype text as the program writes it (the
// same text the native program writes to standard output). Each line the
// calculator writes is announced once, through a polite live region, when
// the program next waits: results, messages, listings, and a question
// still open on its line ("mehr..", "… (j/n)"). The line the user types
// (its prompt, its echo: "[d] 2+3", or a line typed in stream mode) is not
// announced: the user has just typed it. Repaints announce nothing.
'use strict';

window.VorlixAnnounce = {
  // Lines kept in the region: older ones are removed, the region never grows.
  Kept: 30,

  attach(region) {
    const Prompt = /^\[[rdg]\]( |$)/;
    const kept = this.Kept;
    let line = '';        // the line being written
    let told = '';        // the part of it announced already (an open question)
    let typed = false;    // the line being written is one the user types
    let waiting = [];     // complete lines not yet announced

    // A burst (a long paste's results) tells its last lines only.
    function add(texts) {
      const shown = texts.map((t) => t.trim()).filter((t) => t !== '').slice(-kept);
      if (shown.length === 0) return;
      for (const text of shown) {
        const item = document.createElement('p');
        item.textContent = text;
        region.appendChild(item);
      }
      while (region.childElementCount > kept) region.firstElementChild.remove();
    }

    return {
      // Teletype text from the program, as Unicode.
      text: (s) => {
        let start = 0;
        for (let i = s.indexOf('\n'); i >= 0; i = s.indexOf('\n', start)) {
          line += s.slice(start, i);
          start = i + 1;
          if (!typed && !Prompt.test(line)) waiting.push(line.startsWith(told) ? line.slice(told.length) : line);
          if (waiting.length > 2 * kept) waiting = waiting.slice(-kept);
          line = '';
          told = '';
          typed = false;
        }
        line += s.slice(start);
      },
      // The program waits (`forLine`: for a line the user types on the
      // line being written): what it wrote since the last wait is said now.
      wait: (forLine = false) => {
        if (forLine) typed = true;
        const open = line.slice(told.length);
        if (!typed && !Prompt.test(line) && open.trim() !== '') {
          waiting.push(open);
          told = line;
        }
        add(waiting);
        waiting = [];
      },
      // Says `text` (lines of it) now: the screen read on demand, a plot's labels.
      say: (text) => add(text.split('\n')),
      // A new run: nothing of the old one is left to tell.
      reset: () => {
        line = '';
        told = '';
        typed = false;
        waiting = [];
      },
    };
  },
};
