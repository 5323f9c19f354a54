<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Divider</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Drag it to change the height of the comment</source>
        <translation>Arrástrelo para cambiar la altura del comentario</translation>
    </message>
    <message>
        <source>Save options</source>
        <translation>Opciones de guardado</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comentario</translation>
    </message>
    <message>
        <source>Comment of &quot;%1&quot;</source>
        <translation>Comentario de «%1»</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Picture of &quot;%1&quot;</source>
        <translation>Imagen de «%1»</translation>
    </message>
</context>
<context>
    <name>LeaveQuestion</name>
    <message>
        <source>The comment of &quot;%1&quot; has been edited.
Save it before going on?</source>
        <translation>El comentario de «%1» se ha editado.
¿Guardarlo antes de continuar?</translation>
    </message>
</context>
<context>
    <name>PhotoDialog</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>JPEG photos (*.jpg *.jpeg *.jpe *.jfif)</source>
        <translation>Fotos JPEG (*.jpg *.jpeg *.jpe *.jfif)</translation>
    </message>
</context>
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
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>comment edited</source>
        <translation>comentario editado</translation>
    </message>
    <message>
        <source>Saved. The photo had other names (hard links): this name now holds the new file, and the other names keep the old content.</source>
        <translation>Guardado. La foto tenía otros nombres (enlaces duros): este nombre contiene ahora el archivo nuevo y los demás nombres conservan el contenido anterior.</translation>
    </message>
    <message>
        <source>Add or remove &quot;Edit Notaline&quot; in Open With</source>
        <translation>Añadir o quitar «Edit Notaline» en «Abrir con»</translation>
    </message>
</context>
<context>
    <name>notaline::OtherCaptions</name>
    <message>
        <source>Use the description</source>
        <translation>Usar la descripción</translation>
    </message>
    <message>
        <source>Save also as the description</source>
        <translation>Guardar también como descripción</translation>
    </message>
    <message>
        <source>Captions besides the comment: %1.</source>
        <translation>Pies de foto además del comentario: %1.</translation>
    </message>
    <message>
        <source>The photo has no comment: the text box&apos;s menu can take its description (Ctrl+Shift+D).</source>
        <translation>La foto no tiene comentario: el menú del cuadro de texto puede tomar su descripción (Ctrl+Mayús+D).</translation>
    </message>
    <message>
        <source>The description agrees with the comment.</source>
        <translation>La descripción coincide con el comentario.</translation>
    </message>
    <message>
        <source>The description differs from the comment.</source>
        <translation>La descripción difiere del comentario.</translation>
    </message>
</context>
<context>
    <name>notaline::SaveNotices</name>
    <message>
        <source>Saved, but its file system does not keep the date asked for: files saved there have the date of the save</source>
        <translation>Guardado, pero su sistema de archivos no conserva la fecha pedida: los archivos guardados allí tienen la fecha del guardado</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the read-only state asked for: files there are as it makes them</source>
        <translation>Guardado, pero su sistema de archivos no conserva el estado de solo lectura pedido: los archivos allí quedan como él los crea</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep extended attributes: the file lost those it had (tags, ratings)</source>
        <translation>Guardado, pero su sistema de archivos no conserva los atributos extendidos: el archivo perdió los que tenía (etiquetas, valoraciones)</translation>
    </message>
    <message>
        <source>Saved, but the backup was not made again: the old backup was kept</source>
        <translation>Guardado, pero el respaldo no se hizo de nuevo: se conservó el respaldo anterior</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now</source>
        <translation>Guardado, pero su sistema de archivos no conserva las listas de control de acceso: el archivo ahora solo tiene sus bits de permisos</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep the file&apos;s flags: the file lost those it had (no dump, no access time: lsattr shows them)</source>
        <translation>Guardado, pero su sistema de archivos no conserva los indicadores del archivo: el archivo perdió los que tenía (sin volcado, sin hora de acceso: lsattr los muestra)</translation>
    </message>
    <message>
        <source>Saved, but its file system does not keep access control lists: the file has only its permission bits now, its group&apos;s narrowed to what the list gave the group</source>
        <translation>Guardado, pero su sistema de archivos no conserva las listas de control de acceso: el archivo ahora solo tiene sus bits de permisos, los de su grupo reducidos a lo que la lista daba al grupo</translation>
    </message>
</context>
</TS>
