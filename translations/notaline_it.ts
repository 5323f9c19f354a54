<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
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
</context>
</TS>
