<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Scheidingsbalk</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Sleep om de hoogte van het commentaar te wijzigen</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Opslagopties</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commentaar</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Commentaar van ‘%1’</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Afbeelding</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Afbeelding van ‘%1’</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Het commentaar van ‘%1’ is bewerkt.
Eerst opslaan voordat u verdergaat?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>JPEG-foto’s (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 van %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>commentaar bewerkt</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Opgeslagen. De foto had andere namen (harde koppelingen): deze naam bevat nu het nieuwe bestand, de andere namen houden de oude inhoud.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>‘Edit Notaline’ toevoegen aan of verwijderen uit ‘Openen met’</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Beschrijving gebruiken</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Ook als beschrijving opslaan</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Bijschriften naast het commentaar: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>De foto heeft geen commentaar: het menu van het tekstvak kan de beschrijving overnemen (Ctrl+Shift+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>De beschrijving komt overeen met het commentaar.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>De beschrijving wijkt af van het commentaar.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart de gevraagde datum niet: bestanden die daar worden opgeslagen krijgen de datum van het opslaan</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart de gevraagde alleen-lezenstatus niet: bestanden daar zijn zoals het ze maakt</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart geen uitgebreide attributen: het bestand is de attributen kwijt die het had (labels, waarderingen)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Opgeslagen, maar de back-up is niet opnieuw gemaakt: de oude back-up is bewaard</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart geen toegangscontrolelijsten: het bestand heeft nu alleen zijn rechtenbits</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart de vlaggen van het bestand niet: het bestand is de vlaggen kwijt die het had (geen dump, geen toegangstijd: lsattr toont ze)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Opgeslagen, maar het bestandssysteem ervan bewaart geen toegangscontrolelijsten: het bestand heeft nu alleen zijn rechtenbits, die van zijn groep beperkt tot wat de lijst de groep gaf</translation>
    </message>
</context>
</TS>
