<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Oddělovač</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Tažením změníte výšku komentáře</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Možnosti uložení</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Komentář</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Komentář souboru „%1“</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Obrázek</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Obrázek souboru „%1“</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Komentář souboru „%1“ byl upraven.
Uložit ho před pokračováním?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Fotografie JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>komentář upraven</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Uloženo. Fotografie měla další názvy (pevné odkazy): tento název nyní obsahuje nový soubor a ostatní názvy si ponechávají starý obsah.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Přidat nebo odebrat „Edit Notaline“ v nabídce „Otevřít pomocí“</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Použít popis</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Uložit také jako popis</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Popisky mimo komentář: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>Fotografie nemá komentář: nabídka textového pole do něj může převzít její popis (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>Popis se shoduje s komentářem.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>Popis se od komentáře liší.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává požadované datum: soubory tam uložené mají datum uložení</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává požadovaný stav jen pro čtení: soubory tam jsou takové, jak je vytvoří</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává rozšířené atributy: soubor přišel o ty, které měl (štítky, hodnocení)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Uloženo, ale záloha nebyla vytvořena znovu: stará záloha byla ponechána</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává seznamy řízení přístupu: soubor má nyní jen svá přístupová práva</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává příznaky souboru: soubor přišel o ty, které měl (bez zálohy, bez času přístupu: ukáže je lsattr)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Uloženo, ale jeho souborový systém neuchovává seznamy řízení přístupu: soubor má nyní jen svá přístupová práva, práva skupiny zúžená na to, co skupině dával seznam</translation>
    </message>
</context>
</TS>
