<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Trennleiste</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Ziehen, um die Höhe des Kommentars zu ändern</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Speicheroptionen</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Kommentar von „%1“</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Bild von „%1“</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Der Kommentar von „%1“ wurde bearbeitet.
Vor dem Weitermachen speichern?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>JPEG-Fotos (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Bild zeigen</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Datum behalten</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Schreibschutz</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Anwendung registriert</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registrierung der Anwendung aufgehoben</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Keine JPEG-Datei</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>Kommentar bearbeitet</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Gespeichert. Das Foto hatte weitere Namen (harte Links): Dieser Name enthält jetzt die neue Datei, die anderen Namen behalten den alten Inhalt.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>„Edit Notaline“ unter „Öffnen mit“ hinzufügen oder entfernen</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Beschreibung übernehmen</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Auch als Beschreibung speichern</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Bildtexte außer dem Kommentar: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>Das Foto hat keinen Kommentar: Das Menü des Textfelds kann seine Beschreibung übernehmen (Strg+Umschalt+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>Die Beschreibung stimmt mit dem Kommentar überein.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>Die Beschreibung weicht vom Kommentar ab.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Gespeichert, aber sein Dateisystem behält das gewünschte Datum nicht: Dort gespeicherte Dateien tragen das Datum des Speicherns</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Gespeichert, aber sein Dateisystem behält den gewünschten Schreibschutz nicht: Dateien dort sind so, wie es sie anlegt</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Gespeichert, aber sein Dateisystem behält keine erweiterten Attribute: Die Datei hat die verloren, die sie hatte (Schlagwörter, Bewertungen)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Gespeichert, aber die Sicherung wurde nicht neu angelegt: Die alte Sicherung wurde behalten</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Gespeichert, aber sein Dateisystem behält keine Zugriffssteuerungslisten: Die Datei hat jetzt nur ihre Zugriffsrechte</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Gespeichert, aber sein Dateisystem behält die Flags der Datei nicht: Die Datei hat die verloren, die sie hatte (kein Dump, keine Zugriffszeit: lsattr zeigt sie)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Gespeichert, aber sein Dateisystem behält keine Zugriffssteuerungslisten: Die Datei hat jetzt nur ihre Zugriffsrechte, die ihrer Gruppe auf das beschränkt, was die Liste der Gruppe gab</translation>
    </message>
</context>
</TS>
