<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Разделитель</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Перетащите, чтобы изменить высоту комментария</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Параметры сохранения</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Комментарий к «%1»</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Изображение «%1»</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Комментарий к «%1» изменён.
Сохранить его, прежде чем продолжить?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Фотографии JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>комментарий изменён</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Сохранено. У фотографии были другие имена (жёсткие ссылки): это имя теперь указывает на новый файл, а другие имена сохраняют прежнее содержимое.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Добавить или убрать «Edit Notaline» в меню «Открыть с помощью»</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Использовать описание</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Сохранять также как описание</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Подписи помимо комментария: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>У фотографии нет комментария: меню текстового поля может взять её описание (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>Описание совпадает с комментарием.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>Описание отличается от комментария.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Сохранено, но его файловая система не хранит запрошенную дату: файлы, сохранённые там, получают дату сохранения</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Сохранено, но его файловая система не хранит запрошенный режим «только чтение»: файлы там такие, какими она их создаёт</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Сохранено, но его файловая система не хранит расширенные атрибуты: файл потерял те, что у него были (метки, оценки)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Сохранено, но резервная копия не создана заново: сохранена старая резервная копия</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Сохранено, но его файловая система не хранит списки управления доступом: у файла теперь только биты прав доступа</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Сохранено, но его файловая система не хранит флаги файла: файл потерял те, что у него были (без дампа, без времени доступа: их показывает lsattr)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Сохранено, но его файловая система не хранит списки управления доступом: у файла теперь только биты прав доступа, права группы сужены до того, что давал группе список</translation>
    </message>
</context>
</TS>
