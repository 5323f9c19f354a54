<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Зображення</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервна копія</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Лишити дату</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Лише читання</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Програму зареєстровано</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Реєстрацію програми скасовано</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Файл не JPEG</translation>
    </message>
</context>
</TS>
