// workspace_copy.js — the workspace as SAVE writes it: in a link, and kept as the session.
//
// The program writes the workspace as SAVE writes it into a file of its
// memory (Copy), while it waits at a line; the page reads it from there.
// "Link kopieren" puts it into the page's address (share.js). A page
// opened with such an address (or given one while open) asks first; only
// on yes is the workspace written to /link/LINK.clc and "LOAD(/link/LINK)"
// typed at the calculator's line, where the user sees it run. At each wait
// for a line the copy is kept as the session (session.js) when a command
// has changed it, and the next start loads it silently. Neither ever
// reaches the workspace files.
'use strict';

window.VorlixWorkspaceCopy = {
  // Files of memory the program writes and reads for the page alone.
  LinkFolder: '/link',      // the shared link's workspace
  MemoryFolder: '/memory',  // the workspace copy, the session's workspace loaded at the start

  // `page`: the page's shared state (page.js).
  attach(page) {
    const { LinkFolder, MemoryFolder } = this;
    const Copy = `${MemoryFolder}/WORKSPACE.clc`;  // written by vorlix_write_workspace_copy
    const SessionLoaded = `${MemoryFolder}/LAST.clc`;
    const LinkLoaded = `${LinkFolder}/LINK.clc`;
    const $ = (id) => document.getElementById(id);
    const keysInput = page.elements.keysInput;
    let copyWriting = false;   // the program writes Copy
    let memoryLoad = null;     // the file of memory the program may open, once
    let pendingLink = null;    // a link's workspace to load at the next line
    let linkAnswer = null;     // answers the open link question: answer(yes)
    let keptSession = null;    // the bytes kept last (or restored)
    let sessionRestored = false; // this run started with the kept workspace
    let sessionFailed = false; // the storage refused the session

    const isMemoryFile = (name) => name.startsWith(`${LinkFolder}/`) || name.startsWith(`${MemoryFolder}/`);

    function linkMessage(text) {
      const message = $('link-message');
      message.textContent = text;
      message.hidden = text === '';
    }

    // The program waits at a line (not a question, the help window, a plot).
    const atLine = () => page.program && page.wake && page.lastFrame
      && page.lastFrame[page.layout.frame.activity] === page.layout.activity.awaitingLine;

    // The workspace as SAVE writes it, or null when it could not be written.
    function workspaceCopy() {
      const program = page.program;
      const FS = program.FS;
      if (FS.analyzePath(Copy).exists) FS.unlink(Copy);
      copyWriting = true;
      try {
        program._vorlix_write_workspace_copy();
      } finally {
        copyWriting = false;
      }
      if (!FS.analyzePath(Copy).exists) return null;
      const bytes = FS.readFile(Copy);
      FS.unlink(Copy);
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
      page.program.FS.writeFile(LinkLoaded, bytes);
      memoryLoad = LinkLoaded;
      if (page.lastFrame[page.layout.frame.promptMode]) page.keyboard.deliver(page.keyboard.ctrl('y'));  // the line empty first
      page.keyboard.typeText('LOAD(/link/LINK)\n');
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
    function keepSession() {
      if (!atLine()) return;
      const bytes = workspaceCopy();
      if (bytes === null || (keptSession !== null && page.screen.sameBytes(bytes, keptSession))) return;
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

    $('link-yes').addEventListener('click', () => { if (linkAnswer) linkAnswer(true); });
    $('link-no').addEventListener('click', () => { if (linkAnswer) linkAnswer(false); });
    window.addEventListener('hashchange', () => { offerLink(); });
    $('link-copy').addEventListener('click', () => { copyLink(); });

    return {
      offerLink,
      loadPendingLink,
      keepSession,
      isMemoryFile,
      // The link question is open; its answer.
      answering: () => linkAnswer !== null,
      answer: (yes) => linkAnswer(yes),

      // The program opens the file of memory `name` (fetch) or has written
      // it (store): allowed only while the page writes the workspace copy
      // or for the one file it offered to load. Answered at once, since the
      // program may be asked from within another call of the page's.
      fetch(name) {
        const open = (copyWriting && name === Copy) || name === memoryLoad;
        if (name === memoryLoad) memoryLoad = null;
        return open;
      },
      store: (name) => copyWriting && name === Copy,

      // A new run: the kept session, unless `empty`; returns the bytes.
      startSession(empty) {
        const restored = empty ? null : VorlixSession.load();
        sessionRestored = restored !== null;
        keptSession = restored;
        showSession();
        return restored;
      },
      // The new run's folders in the program's file system `FS`, with the
      // session's workspace `restored`; the line that loads it, or null.
      prepare(FS, restored) {
        FS.mkdir(LinkFolder);
        FS.mkdir(MemoryFolder);
        if (!restored) return null;
        FS.writeFile(SessionLoaded, restored);
        memoryLoad = SessionLoaded;
        return `LOAD(${SessionLoaded.replace(/\.clc$/, '')})`;
      },
      // "Leer beginnen": the kept session is forgotten.
      forgetSession() {
        VorlixSession.clear();
        keptSession = null;
        sessionRestored = false;
        showSession();
      },
    };
  },
};
