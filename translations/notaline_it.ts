<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Separatore</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Trascinalo per cambiare l’altezza del commento</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Opzioni di salvataggio</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commento</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Commento di «%1»</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Immagine di «%1»</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Il commento di «%1» è stato modificato.
Salvarlo prima di proseguire?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Foto JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Mostra immagine</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Mantieni data</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Sola lettura</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Applicazione registrata</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registrazione dell’applicazione rimossa</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Non è un file JPEG</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>commento modificato</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Salvato. La foto aveva altri nomi (collegamenti fisici): questo nome ora contiene il nuovo file, e gli altri nomi mantengono il contenuto precedente.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Aggiungi o rimuovi «Edit Notaline» in «Apri con»</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Usa la descrizione</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Salva anche come descrizione</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Didascalie oltre al commento: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>La foto non ha un commento: il menu della casella di testo può prenderne la descrizione (Ctrl+Maiusc+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>La descrizione coincide con il commento.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>La descrizione è diversa dal commento.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Salvato, ma il suo file system non conserva la data richiesta: i file salvati lì hanno la data del salvataggio</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Salvato, ma il suo file system non conserva lo stato di sola lettura richiesto: i file lì sono come li crea</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Salvato, ma il suo file system non conserva gli attributi estesi: il file ha perso quelli che aveva (tag, valutazioni)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Salvato, ma il backup non è stato rifatto: è stato mantenuto il backup precedente</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Salvato, ma il suo file system non conserva le liste di controllo degli accessi: il file ora ha solo i suoi bit di permesso</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Salvato, ma il suo file system non conserva i flag del file: il file ha perso quelli che aveva (niente dump, niente ora di accesso: lsattr li mostra)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Salvato, ma il suo file system non conserva le liste di controllo degli accessi: il file ora ha solo i suoi bit di permesso, quelli del gruppo ridotti a ciò che la lista dava al gruppo</translation>
    </message>
</context>
</TS>
