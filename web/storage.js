// storage.js — the workspace files in the browser's storage, one entry a file.
//
// The files live in IndexedDB, in the database "/vorlix" and its store
// "FILE_DATA", keyed by the file's path ("/vorlix/NAME"), each entry
// { timestamp, mode, contents } (the layout the page has always used, so
// files stored by earlier versions are found). Every operation touches one
// file: a save writes exactly that entry, a delete removes exactly that
// one, so tabs of the same site never undo each other's files. After every
// change a tab tells the others on the BroadcastChannel "vorlix-files".
//
// Every operation settles: it resolves, or rejects on an error, an abort,
// a blocked or failed open, or when the storage has not answered within
// TimeLimit. Nothing waits for the storage for good.
'use strict';

window.VorlixStorage = (() => {
  const Database = '/vorlix';
  const Version = 21;
  const Store = 'FILE_DATA';
  const Folder = '/vorlix';
  const TimeLimit = 10000;  // milliseconds
  const FileMode = 0o100644;

  let opening = null;  // the promise of the open database

  // `promise`, or a rejection once `limit` milliseconds have passed.
  function within(promise, what, limit = TimeLimit) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer from the storage`)), limit);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function open() {
    if (opening) return opening;
    opening = within(new Promise((resolve, reject) => {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      const request = window.indexedDB.open(Database, Version);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(Store)
          ? request.transaction.objectStore(Store)
          : db.createObjectStore(Store);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another tab's newer page upgrading the database: let it.
        db.onversionchange = () => { db.close(); opening = null; };
        resolve(db);
      };
      request.onerror = () => reject(request.error || new Error('the storage did not open'));
      request.onblocked = () => reject(new Error('the storage is blocked'));
    }), 'open');
    opening.catch(() => { opening = null; });
    return opening;
  }

  // Runs `work(store)` in one transaction; resolves once the transaction
  // has completed, with what the request `work` returns gave (if any).
  async function transaction(mode, work) {
    const db = await open();
    return within(new Promise((resolve, reject) => {
      const tx = db.transaction(Store, mode);
      let result;
      const request = work(tx.objectStore(Store));
      if (request) request.onsuccess = () => { result = request.result; };
      tx.oncomplete = () => resolve(result);
      tx.onerror = () => reject(tx.error || new Error('the storage failed'));
      tx.onabort = () => reject(tx.error || new Error('the storage gave up'));
    }), mode);
  }

  const key = (name) => `${Folder}/${name}`;
  const entryFile = (name, entry) => (entry && (entry.mode & 0o170000) === 0o100000 && entry.contents
    ? { name, bytes: new Uint8Array(entry.contents), time: new Date(entry.timestamp).getTime() }
    : null);

  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('vorlix-files') : null;
  const listeners = [];
  if (channel) channel.onmessage = (event) => { for (const listen of listeners) listen(event.data.name); };
  const tell = (name) => { if (channel) channel.postMessage({ name }); };

  return {
    Folder,
    // Every file stored: [{ name, bytes, time }].
    async list() {
      const files = [];
      await transaction('readonly', (store) => {
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          const path = String(c.key);
          if (path.startsWith(`${Folder}/`)) {
            const file = entryFile(path.slice(Folder.length + 1), c.value);
            if (file && !file.name.includes('/')) files.push(file);
          }
          c.continue();
        };
      });
      return files;
    },
    // The file `name` as stored now, or null.
    async get(name) {
      return entryFile(name, await transaction('readonly', (store) => store.get(key(name))));
    },
    async put(name, bytes, time = Date.now()) {
      await transaction('readwrite', (store) => store.put(
        { timestamp: new Date(time), mode: FileMode, contents: bytes }, key(name)));
      tell(name);
    },
    async remove(name) {
      await transaction('readwrite', (store) => store.delete(key(name)));
      tell(name);
    },
    // `listen(name)` after another tab changed the file `name`.
    onChange(listen) { listeners.push(listen); },
  };
})();
