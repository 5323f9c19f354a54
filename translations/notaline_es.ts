<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>notaline::EditorWindow</name>
    <message>
        <source>Show image</source>
        <translation>Ver imagen</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Respaldo</translation>
    </message>
    <message>
        <source>Keep date</source>
        <translation>Mantener fecha</translation>
    </message>
    <message>
        <source>Readonly</source>
        <translation>Solo lectura</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Application registered</source>
        <translation>Aplicación registrada</translation>
    </message>
    <message>
        <source>Application unregistered</source>
        <translation>Registro de la aplicación eliminado</translation>
    </message>
    <message>
        <source>File not a JPEG</source>
        <translation>No es un archivo JPEG</translation>
    </message>
</context>
</TS>
