// files.js — the workspace files: the program's folder, the browser's storage, the panel.
//
// The workspace folder in the program's memory mirrors the browser's
// storage (storage.js): filled from it at the start, brought up to date
// file by file when another tab changes a file, and when SAVE or LOAD is
// about to look at one; a SAVE counts as done once the storage holds it.
// The files panel lists the folder's files, downloads and deletes them,
// and uploads a file from the user's disk under a name LOAD can name.
// document.body.dataset.storage tells the storage's condition.
'use strict';

window.VorlixFiles = {
  Folder: '/vorlix',  // the workspace folder in the program's memory

  // `page`: the page's shared state (page.js).
  attach(page) {
    const Folder = this.Folder;
    const $ = (id) => document.getElementById(id);
    const stored = new Map();  // name → { bytes, time } as the storage holds it, as far as this tab knows
    let storageWorks = false;  // the storage opened and listed its files
    let storageWait = null;    // a storage answer the program waits for: { settle(ok) }
    let failedWorkspace = null; // { name, bytes } of a SAVE the storage refused
    let listedSignature = null;

    // A write in progress (atomic_file: ".NAME.XXXXXX"): not a file to show.
    const isTemporary = (name) => /^\..+\.[A-Za-z0-9]{6}$/.test(name);

    function workspaceFiles() {
      const FS = page.program.FS;
      const files = [];
      for (const name of FS.readdir(Folder)) {
        if (name === '.' || name === '..' || isTemporary(name)) continue;
        const stat = FS.stat(`${Folder}/${name}`);
        if (FS.isFile(stat.mode)) files.push({ name, size: stat.size, time: stat.mtime.getTime() });
      }
      files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      return files;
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
      if (!page.program) return;
      const FS = page.program.FS;
      const path = `${Folder}/${name}`;
      const found = FS.analyzePath(path);
      if (file) {
        stored.set(name, file);
        if (found.exists && FS.isFile(found.object.mode) && page.screen.sameBytes(FS.readFile(path), file.bytes)) return;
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
      const FS = page.program.FS;
      const filePath = `${Folder}/${name}`;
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
      if (!page.program || !storageWorks) return;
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

    function button(text, label, click) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.setAttribute('aria-label', label);
      b.addEventListener('click', click);
      return b;
    }

    function showFiles() {
      if (!page.program) return;
      const files = workspaceFiles();
      const signature = JSON.stringify(files);
      if (signature === listedSignature) return;
      listedSignature = signature;
      const items = files.map((file) => {
        const item = document.createElement('li');
        const name = document.createElement('span');
        name.className = 'name';
        name.append(...breakableName(file.name));
        const size = document.createElement('span');
        size.className = 'size';
        size.textContent = `${file.size} Bytes`;
        const get = button('Herunterladen', `${file.name} herunterladen`, () => {
          page.download(file.name, page.program.FS.readFile(`${Folder}/${file.name}`), 'application/octet-stream');
        });
        const remove = button('Löschen', `${file.name} löschen`, () => {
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
      $('files').replaceChildren(...items);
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
        /[\p{L}\p{N}_.-]/u.test(c) && page.unicode[page.program._vorlix_character_key(c.codePointAt(0))] === c;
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
      const path = `${Folder}/${name}`;
      if (page.program.FS.analyzePath(path).exists && !window.confirm(`${name} ersetzen?`)) return;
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

    $('upload').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file && page.program) upload(file);
    });
    $('failed-download').addEventListener('click', () => {
      if (failedWorkspace) page.download(failedWorkspace.name, failedWorkspace.bytes, 'application/octet-stream');
    });

    return {
      showFiles,
      // SAVE or LOAD is about to look at `name`, or SAVE has written it:
      // the program waits (`wakeUp`) until the storage has answered.
      fetchFile: (name, wakeUp) => waitForStorage(wakeUp, () => fetchFile(name)),
      storeFile: (name, wakeUp) => waitForStorage(wakeUp, () => storeFile(name)),
      // Ctrl-C: a wait for the storage ends as a failure.
      interrupted() {
        if (storageWait) storageWait.settle(false);
      },

      // A new run: nothing is known of the storage until it has answered.
      reset() {
        setStorage('loading');
        listedSignature = null;
        storageWorks = false;
        stored.clear();
      },
      // The new run's folder, made in the program's file system `FS` and
      // filled from the storage. `go` is called once the storage has
      // answered, or once it has been silent for `startWait` milliseconds
      // (its files follow when it answers).
      load(FS, startWait, go) {
        FS.mkdir(Folder);
        FS.chdir(Folder);
        let waiting = true;
        const once = () => {
          if (waiting) go();
          waiting = false;
        };
        const timer = setTimeout(() => {
          setStorage('silent');
          once();
        }, startWait);
        VorlixStorage.list().then((files) => {
          for (const file of files) {
            if (isTemporary(file.name)) continue;
            const path = `${Folder}/${file.name}`;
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
          once();
        });
      },
    };
  },
};
