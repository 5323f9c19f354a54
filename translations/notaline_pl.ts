<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Przeciągnij, aby zmienić wysokość komentarza</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Opcje zapisu</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Komentarz</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Komentarz pliku „%1”</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Obraz</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Obraz pliku „%1”</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Komentarz pliku „%1” został zmieniony.
Zapisać go przed przejściem dalej?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Zdjęcia JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>komentarz zmieniony</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Zapisano. Zdjęcie miało inne nazwy (dowiązania twarde): ta nazwa zawiera teraz nowy plik, a pozostałe nazwy zachowują starą zawartość.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Dodaj lub usuń „Edit Notaline” w menu „Otwórz za pomocą”</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Użyj opisu</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Zapisz również jako opis</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Podpisy poza komentarzem: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>Zdjęcie nie ma komentarza: menu pola tekstowego może przejąć jego opis (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>Opis zgadza się z komentarzem.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>Opis różni się od komentarza.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Zapisano, ale jego system plików nie zachowuje żądanej daty: zapisane tam pliki mają datę zapisu</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Zapisano, ale jego system plików nie zachowuje żądanego stanu tylko do odczytu: pliki są tam takie, jakie on je tworzy</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Zapisano, ale jego system plików nie zachowuje atrybutów rozszerzonych: plik utracił te, które miał (tagi, oceny)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Zapisano, ale kopia zapasowa nie została utworzona ponownie: zachowano starą kopię zapasową</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Zapisano, ale jego system plików nie zachowuje list kontroli dostępu: plik ma teraz tylko swoje bity uprawnień</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Zapisano, ale jego system plików nie zachowuje flag pliku: plik utracił te, które miał (bez zrzutu, bez czasu dostępu: pokazuje je lsattr)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Zapisano, ale jego system plików nie zachowuje list kontroli dostępu: plik ma teraz tylko swoje bity uprawnień, bity grupy zawężone do tego, co lista dawała grupie</translation>
    </message>
</context>
</TS>
