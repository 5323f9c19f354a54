<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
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
</context>
</TS>
