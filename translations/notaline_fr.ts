<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Faites-le glisser pour changer la hauteur du commentaire</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Options d’enregistrement</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Commentaire de « %1 »</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Image de « %1 »</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>Le commentaire de « %1 » a été modifié.
L’enregistrer avant de continuer ?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Photos JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Voir l’image</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Garder la date</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Application enregistrée</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Enregistrement de l’application supprimé</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>Pas un fichier JPEG</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>commentaire modifié</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Enregistré. La photo avait d’autres noms (liens physiques) : ce nom contient désormais le nouveau fichier, et les autres noms gardent l’ancien contenu.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Ajouter ou retirer « Edit Notaline » dans « Ouvrir avec »</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Utiliser la description</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Enregistrer aussi comme description</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Légendes en plus du commentaire : %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>La photo n’a pas de commentaire : le menu de la zone de texte peut reprendre sa description (Ctrl+Maj+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>La description correspond au commentaire.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>La description diffère du commentaire.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas la date demandée : les fichiers qui y sont enregistrés ont la date de l’enregistrement</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas la lecture seule demandée : les fichiers y sont tels qu’il les crée</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas les attributs étendus : le fichier a perdu ceux qu’il avait (étiquettes, notes)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Enregistré, mais la sauvegarde n’a pas été refaite : l’ancienne sauvegarde a été conservée</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas les listes de contrôle d’accès : le fichier n’a plus que ses bits de permission</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas les attributs du fichier : le fichier a perdu ceux qu’il avait (pas de dump, pas d’heure d’accès : lsattr les montre)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Enregistré, mais son système de fichiers ne garde pas les listes de contrôle d’accès : le fichier n’a plus que ses bits de permission, ceux de son groupe réduits à ce que la liste donnait au groupe</translation>
    </message>
</context>
</TS>
