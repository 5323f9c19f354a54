<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Роздільник</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Перетягніть, щоб змінити висоту коментаря</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Параметри збереження</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Коментар</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Коментар до «%1»</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Зображення</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Зображення «%1»</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Коментар до «%1» змінено.
Зберегти його, перш ніж продовжити?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Фотографії JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 з %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>коментар змінено</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Збережено. Фотографія мала інші імена (жорсткі посилання): це ім’я тепер містить новий файл, а інші імена зберігають попередній вміст.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Додати або прибрати «Edit Notaline» у меню «Відкрити за допомогою»</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Використати опис</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Зберігати також як опис</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Підписи, крім коментаря: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>Фотографія не має коментаря: меню текстового поля може взяти її опис (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>Опис збігається з коментарем.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>Опис відрізняється від коментаря.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Збережено, але його файлова система не зберігає запитану дату: файли, збережені там, мають дату збереження</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Збережено, але його файлова система не зберігає запитаний режим «лише читання»: файли там такі, якими вона їх створює</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Збережено, але його файлова система не зберігає розширені атрибути: файл втратив ті, що мав (мітки, оцінки)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Збережено, але резервну копію не створено знову: залишено стару резервну копію</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Збережено, але його файлова система не зберігає списки керування доступом: файл тепер має лише біти прав доступу</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Збережено, але його файлова система не зберігає прапорці файлу: файл втратив ті, що мав (без дампу, без часу доступу: їх показує lsattr)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Збережено, але його файлова система не зберігає списки керування доступом: файл тепер має лише біти прав доступу, права групи звужено до того, що давав групі список</translation>
    </message>
</context>
</TS>
