<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервная копия</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Оставить дату</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Только чтение</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Приложение зарегистрировано</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Регистрация приложения отменена</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Файл не JPEG</translation>
    </message>
</context>
</TS>
