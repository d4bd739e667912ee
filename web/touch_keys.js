// touch_keys.js — the calculator's keys that a phone's keyboard lacks, as a
// row of buttons under the screen; the screen kept in sight above the
// on-screen keyboard; the hint that names the keys the device has.
//
// A button does what the same key of a keyboard does (keyboard.js presses it).
// It takes no focus from the key field, so the on-screen keyboard stays
// open and a composed word stays where it is.
'use strict';

window.VorlixTouchKeys = {
  // The row, in reading order: the browser's name of each key (a
  // Ctrl-letter as the letter with `ctrl`), the text on the button and the
  // name a screen reader says.
  Keys: [
    { key: 'c', ctrl: true, text: 'Stopp', label: 'Stopp (Strg-C)' },
    { key: 'Escape', text: 'Esc', label: 'Esc' },
    { key: 'F1', text: 'F1', label: 'F1 Hilfe' },
    { key: 'p', ctrl: true, text: 'Strg-P', label: 'Strg-P Druckerecho' },
    { key: 'y', ctrl: true, text: 'Strg-Y', label: 'Strg-Y Zeile leeren' },
    { key: 'Insert', text: 'Einfg', label: 'Einfg (Einfügen oder Überschreiben)' },
    { key: 'Delete', text: 'Entf', label: 'Entf' },
    { key: 'Home', text: 'Pos1', label: 'Pos1' },
    { key: 'ArrowLeft', text: '←', label: 'Pfeil links' },
    { key: 'ArrowUp', text: '↑', label: 'Pfeil hoch' },
    { key: 'ArrowDown', text: '↓', label: 'Pfeil runter' },
    { key: 'ArrowRight', text: '→', label: 'Pfeil rechts' },
    { key: 'End', text: 'Ende', label: 'Ende' },
    { key: 'Enter', text: 'Enter', label: 'Enter' },
  ],

  // Keys that repeat while held, as a keyboard's do: after RepeatAfter
  // milliseconds, then every RepeatEvery.
  Repeating: new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Delete']),
  RepeatAfter: 500,
  RepeatEvery: 80,

  TouchHint: 'Bildschirm antippen öffnet die Tastatur. Die Leiste darunter hat die Tasten, die ihr fehlen: '
    + 'Stopp bricht eine Rechnung ab, F1 Hilfe, Strg-P Druckerecho, Strg-Y Zeile leeren.',
  BothHint: ' Die Tastenleiste hat dieselben Tasten zum Antippen.',

  // Fills `row` with the buttons; `press(key, ctrl)` presses one. `toggle`
  // shows and hides the row: shown at first on a device whose main pointer
  // is a finger, and as the user last left it.
  build(row, toggle, press) {
    for (const k of this.Keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = k.text;
      button.setAttribute('aria-label', k.label);
      button.setAttribute('aria-keyshortcuts', k.ctrl ? `Control+${k.key.toUpperCase()}` : k.key);
      button.dataset.key = k.ctrl ? `Ctrl-${k.key.toUpperCase()}` : k.key;
      // No focus moves on a tap: the key field keeps it.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('contextmenu', (event) => event.preventDefault());  // a long press holds the key
      const repeats = this.Repeating.has(k.key);
      let held = null;        // the timer of a key held down
      let repeated = false;   // the key repeated while held: its click is no press
      const release = () => {
        clearTimeout(held);
        held = null;
      };
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        if (!repeats || !event.isPrimary || event.button !== 0) return;
        repeated = false;
        const again = (delay) => {
          held = setTimeout(() => {
            repeated = true;
            press(k.key, false);
            again(this.RepeatEvery);
          }, delay);
        };
        again(this.RepeatAfter);
      });
      for (const end of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(end, release);
      button.addEventListener('click', () => {
        if (repeated) {
          repeated = false;
          return;
        }
        press(k.key, k.ctrl === true);
      });
      row.appendChild(button);
    }
    const Remembered = 'vorlix-touch-keys';
    let shown = window.matchMedia('(pointer: coarse)').matches;
    try {
      const kept = window.localStorage.getItem(Remembered);
      if (kept !== null) shown = kept === 'shown';
    } catch { /* no storage: the device decides */ }
    const show = (on) => {
      row.hidden = !on;
      toggle.setAttribute('aria-expanded', on ? 'true' : 'false');
      document.body.dataset.touchKeys = on ? 'shown' : 'hidden';
    };
    show(shown);
    toggle.addEventListener('click', () => {
      show(row.hidden);
      try {
        window.localStorage.setItem(Remembered, row.hidden ? 'hidden' : 'shown');
      } catch { /* kept for this page only */ }
    });
  },

  // The hint names what the device has: the keyboard's keys, the touch
  // row, or both. It follows a keyboard or mouse that comes or goes.
  describe(hint) {
    const keyboardHint = hint.textContent;
    const fine = window.matchMedia('(any-pointer: fine)');
    const coarse = window.matchMedia('(any-pointer: coarse)');
    const update = () => {
      if (!coarse.matches) {
        hint.textContent = keyboardHint;
      } else if (!fine.matches) {
        hint.textContent = this.TouchHint;
      } else {
        hint.textContent = keyboardHint + this.BothHint;
      }
    };
    update();
    fine.addEventListener('change', update);
    coarse.addEventListener('change', update);
  },

  // While `field` has the focus, an on-screen keyboard that opens (the
  // visual viewport shrinks) leaves the area that `area()` gives in sight:
  // the screen, with the touch row when it fits.
  keepInView(field, area) {
    const view = window.visualViewport;
    if (!view) return;
    const fit = () => {
      if (document.activeElement !== field || view.scale > 1.01) return;  // a zoomed page stays as the user put it
      const { top, bottom } = area();
      const viewTop = view.offsetTop;
      const viewBottom = view.offsetTop + view.height;
      let delta = 0;
      if (top < viewTop || bottom - top > view.height) {
        delta = top - viewTop;  // from the screen's top down, as much as fits
      } else if (bottom > viewBottom) {
        delta = bottom - viewBottom;
      }
      if (Math.abs(delta) >= 1) window.scrollBy(0, delta);
    };
    view.addEventListener('resize', fit);
    field.addEventListener('focus', () => requestAnimationFrame(fit));
  },
};
