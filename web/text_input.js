// text_input.js — text that reaches the page's key field without a key
// press: an on-screen keyboard's words, an input method's composition, an
// autocorrection, a pasted or dropped text.
//
// Each text is taken once, when it is final: a composition (a phone's
// keyboard composes every word, an input method every syllable) is taken
// at its end, with whatever the keyboard replaced it by meanwhile; other
// insertions are taken from `beforeinput` and cancelled, so the field
// stays empty between texts and never holds a stale word. An `input`
// event that no `beforeinput` announced (older browsers) is taken the same
// way. Keys pressed on a keyboard are not handled here: keyboard.js takes
// them from `keydown`.
'use strict';

window.VorlixTextInput = {
  // Watches `field`. `typeText(text)` types committed text (a line end in
  // it is Enter); `press(key)` presses the key named as the browser names
  // it ('Backspace', 'Delete', 'Enter'). Returns { commit() }: takes a
  // composition still open, so that a key pressed elsewhere (the touch
  // row) comes after the text composed before it.
  attach(field, { typeText, press }) {
    let composing = false;
    let taken = '';          // the part of the open composition commit() typed

    const clear = () => { if (!composing) field.value = ''; };

    // Composition: taken once, at its end. An input method commits with
    // compositionend; the text shown meanwhile stays in the field, where
    // the keyboard may still change it.
    const CompositionTypes = new Set(['insertCompositionText', 'deleteCompositionText', 'insertFromComposition']);

    // What a non-composing insertion or deletion means for the calculator.
    function take(inputType, text) {
      switch (inputType) {
        case 'insertLineBreak':
        case 'insertParagraph':
          press('Enter');
          return;
        case 'deleteContentBackward':
          press('Backspace');
          return;
        case 'deleteContentForward':
          press('Delete');
          return;
        default:
          // insertText, insertReplacementText (autocorrect), insertFromPaste,
          // insertFromDrop, insertFromYank: the text as typed, its line ends
          // as Enter. Deleting words or lines has no key of its own.
          if (inputType.startsWith('insert') && text) typeText(text);
      }
    }

    function eventText(event) {
      if (typeof event.data === 'string') return event.data;
      if (event.dataTransfer) return event.dataTransfer.getData('text/plain');
      return '';
    }

    field.addEventListener('compositionstart', () => {
      composing = true;
      taken = '';
    });
    field.addEventListener('compositionend', (event) => {
      composing = false;
      const text = event.data || '';
      // What commit() typed already is not typed again: only what follows
      // the part the text still shares with it.
      let shared = 0;
      while (shared < taken.length && shared < text.length && taken[shared] === text[shared]) ++shared;
      const rest = text.slice(shared);
      if (rest !== '') typeText(rest);
      taken = '';
      field.value = '';
    });
    let announced = false;   // a beforeinput that could not be cancelled was taken
    field.addEventListener('beforeinput', (event) => {
      if (event.isComposing || CompositionTypes.has(event.inputType)) return;
      take(event.inputType, eventText(event));
      if (event.cancelable) {
        event.preventDefault();
      } else {
        announced = true;
      }
    });
    field.addEventListener('input', (event) => {
      if (event.isComposing || composing || CompositionTypes.has(event.inputType)) return;
      if (announced) {
        announced = false;
      } else {
        take(event.inputType || 'insertText', eventText(event));
      }
      clear();
    });

    return {
      commit() {
        if (!composing || !field.value.startsWith(taken)) return;
        const rest = field.value.slice(taken.length);
        if (rest !== '') typeText(rest);
        taken = field.value;
      },
    };
  },
};
