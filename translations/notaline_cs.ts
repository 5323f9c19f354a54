<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Zobrazit obrázek</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Záloha</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Zachovat datum</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Jen pro čtení</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Aplikace zaregistrována</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registrace aplikace zrušena</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Soubor není JPEG</translation>
    </message>
</context>
</TS>
