<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
</context>
</TS>
