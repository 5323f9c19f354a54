<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Pokaż obraz</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Kopia</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Zachowaj datę</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Tylko do odczytu</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Aplikacja zarejestrowana</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Aplikacja wyrejestrowana</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>To nie jest plik JPEG</translation>
    </message>
</context>
</TS>
