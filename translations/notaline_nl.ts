<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Toon afbeelding</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Back-up</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Datum behouden</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Alleen-lezen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Toepassing geregistreerd</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registratie van toepassing opgeheven</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Geen JPEG-bestand</translation>
    </message>
</context>
</TS>
