<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Write to support</source>
        <translation>Escribir al soporte</translation>
    </message>
    <message>
        <source>Open the home page</source>
        <translation>Abrir la página web</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ClipDialog</name>
    <message>
        <source>Clip</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>display</source>
        <translation>pantalla</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Start marker</source>
        <translation>Marca de inicio</translation>
    </message>
    <message>
        <source>End marker</source>
        <translation>Marca de fin</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Inicio:</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Tiempo de inicio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Apply start time</source>
        <translation>Aplicar el inicio</translation>
    </message>
    <message>
        <source>Set start at current position</source>
        <translation>Poner el inicio en la posición actual</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>Fin:</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Tiempo de fin</translation>
    </message>
    <message>
        <source>Apply end time</source>
        <translation>Aplicar el fin</translation>
    </message>
    <message>
        <source>Set end at current position</source>
        <translation>Poner el fin en la posición actual</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Largo:</translation>
    </message>
    <message>
        <source>Length of the range</source>
        <translation>Duración del intervalo</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Play selected range</source>
        <translation>Reproducir el intervalo elegido</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>                    Error ID=01                    </source>
        <translation>                    Error ID=01                    </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>          Merge Error!          </source>
        <translation>          Error al unir          </translation>
    </message>
    <message>
        <source>The output folder cannot be created:
%1</source>
        <translation>No se puede crear la carpeta de salida:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 files cannot be converted:
%3</source>
        <translation>%1 de %2 archivos no se pueden convertir:
%3</translation>
    </message>
    <message>
        <source>the task has no output format</source>
        <translation>la tarea no tiene formato de salida</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>no convertido</translation>
    </message>
    <message>
        <source>The output &quot;%1&quot; is missing</source>
        <translation>Falta el archivo de salida «%1»</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>Skipped: %1 exists</source>
        <translation>Omitido: %1 ya existe</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>no se puede crear la carpeta %1</translation>
        <source>The source was not moved to the trash: %1</source>
        <translation>El origen no se movió a la papelera: %1</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>&amp;Open in Text Viewer</source>
        <translation>&amp;Abrir en el visor de texto</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>The log cannot be read: %1</source>
        <translation>No se puede leer el registro: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Can not find required files, please reinstall!</source>
        <translation>No se encuentran archivos necesarios; vuelva a instalar el programa.</translation>
    </message>
    <message>
        <source>Quillon</source>
        <translation>Quillon</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Salida:</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Buscar la carpeta de salida</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert the checked files</source>
        <translation>Convertir los archivos marcados</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Preferencias...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>A&amp;cciones</translation>
    </message>
    <message>
        <source>&amp;Start Conversion</source>
        <translation>&amp;Iniciar conversión</translation>
    </message>
    <message>
        <source>After &amp;Done</source>
        <translation>Al &amp;terminar</translation>
    </message>
    <message>
        <source>&amp;No Action</source>
        <translation>&amp;Ninguna acción</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Abrir la carpeta de destino</translation>
    </message>
    <message>
        <source>Exit &amp;and Open Destination Folder</source>
        <translation>Salir &amp;y abrir la carpeta de destino</translation>
    </message>
    <message>
        <source>&amp;Restart Computer</source>
        <translation>&amp;Reiniciar el equipo</translation>
    </message>
    <message>
        <source>S&amp;hut Down</source>
        <translation>A&amp;pagar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation>Página &amp;web</translation>
    </message>
    <message>
        <source>&amp;Product Page</source>
        <translation>Página del &amp;producto</translation>
    </message>
    <message>
        <source>&amp;Email</source>
        <translation>&amp;Correo electrónico</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>Minimizar a la bandeja</translation>
    </message>
    <message>
        <source>Open Window</source>
        <translation>Abrir la ventana</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>Show &amp;Log</source>
        <translation>Mostrar &amp;registro</translation>
    </message>
    <message>
        <source>The list saved when Quillon last ran cannot be read (%1). It was set aside as:
%2</source>
        <translation>No se puede leer la lista guardada la última vez que se ejecutó Quillon (%1). Se apartó como:
%2</translation>
    </message>
    <message>
        <source>Restore the list from the last time Quillon ran?</source>
        <translation>¿Restaurar la lista de la última vez que se ejecutó Quillon?</translation>
    </message>
    <message>
        <source>No conversion has been logged yet.</source>
        <translation>Todavía no se ha registrado ninguna conversión.</translation>
    </message>
</context>
<context>
    <name>MediaInfo</name>
    <message>
        <source>%1 X %2 pixels</source>
        <translation>%1 × %2 píxeles</translation>
    </message>
</context>
<context>
    <name>MediaInfoDialog</name>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Duración:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Tasa de bits:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Creado:</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>Códec de vídeo:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Fotogramas/s:</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Códec de audio:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Muestreo:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canales:</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge</source>
        <translation>Unir</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Merged Items</source>
        <translation>Elementos unidos</translation>
    </message>
    <message>
        <source>Files of the merged item, in joining order</source>
        <translation>Archivos del elemento unido, en orden de unión</translation>
    </message>
    <message>
        <source>Add to the merged item</source>
        <translation>Añadir al elemento unido</translation>
    </message>
    <message>
        <source>Take out of the merged item</source>
        <translation>Quitar del elemento unido</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Separar</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Merged Item </source>
        <translation>Elemento unido </translation>
    </message>
</context>
<context>
    <name>OutputNamingGroup</name>
    <message>
        <source>Add a number to the new name</source>
        <translation>Numerar el nombre nuevo</translation>
    </message>
    <message>
        <source>Skip the file</source>
        <translation>Omitir el archivo</translation>
    </message>
    <message>
        <source>Skip it unless the source is newer</source>
        <translation>Omitir salvo que el origen sea más reciente</translation>
    </message>
    <message>
        <source>Replace it once the new one is complete</source>
        <translation>Reemplazar cuando el nuevo esté completo</translation>
    </message>
    <message>
        <source>Output Files</source>
        <translation>Archivos de salida</translation>
    </message>
    <message>
        <source>Name pattern:</source>
        <translation>Patrón de nombre:</translation>
    </message>
    <message>
        <source>Placeholders: %1. &quot;/&quot; makes folders; the extension is added.</source>
        <translation>Marcadores: %1. &quot;/&quot; crea carpetas; se añade la extensión.</translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation>Escribir en:</translation>
    </message>
    <message>
        <source>The output folder</source>
        <translation>La carpeta de salida</translation>
    </message>
    <message>
        <source>Beside each source</source>
        <translation>Junto a cada origen</translation>
    </message>
    <message>
        <source>When the output exists:</source>
        <translation>Si la salida existe:</translation>
    </message>
    <message>
        <source>Cover picture from the source&apos;s folder, at most</source>
        <translation>Portada de la carpeta del origen, como máximo</translation>
    </message>
    <message>
        <source>An audio file without a picture of its own gets the folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png).</source>
        <translation>Un archivo de audio sin imagen propia recibe el cover.jpg, folder.jpg o front.jpg (o .png) de su carpeta.</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>any size</source>
        <translation>cualquier tamaño</translation>
    </message>
    <message>
        <source>(source folder)</source>
        <translation>(carpeta de origen)</translation>
    </message>
    <message>
        <source>(output folder)</source>
        <translation>(carpeta de salida)</translation>
    </message>
    <message>
        <source>Example: %1/%2.mp3</source>
        <translation>Ejemplo: %1/%2.mp3</translation>
    </message>
</context>
<context>
    <name>PlayerTransport</name>
    <message>
        <source>The file can not be played.</source>
        <translation>El archivo no se puede reproducir.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Snapshot Folder</source>
        <translation>Carpeta de capturas</translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation>Archivo de sonido</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>Archivo Wave (*.wav)</translation>
    </message>
    <message>
        <source>No Action</source>
        <translation>Ninguna acción</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Open Destination Folder</source>
        <translation>Abrir la carpeta de destino</translation>
    </message>
    <message>
        <source>Exit and Open Destinaltion Folder</source>
        <translation>Salir y abrir la carpeta de destino</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Reiniciar el equipo</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactiva</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Mínima</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Máxima</translation>
    </message>
    <message>
        <source>JPEG (High Quality)</source>
        <translation>JPEG (alta calidad)</translation>
    </message>
    <message>
        <source>Windows Bitmap BMP</source>
        <translation>Mapa de bits de Windows BMP</translation>
    </message>
    <message>
        <source>Tagged Graphics TGA</source>
        <translation>Gráfico Targa TGA</translation>
    </message>
    <message>
        <source>Tagged Image File Format TIFF</source>
        <translation>Formato TIFF</translation>
    </message>
    <message>
        <source>Graphics Interchange Format GIF </source>
        <translation>Formato GIF </translation>
    </message>
    <message>
        <source>Portable Network Graphic PNG</source>
        <translation>Formato PNG</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>EBU R128 (-23 LUFS)</source>
        <translation>EBU R128 (-23 LUFS)</translation>
    </message>
    <message>
        <source>Streaming (-14 LUFS)</source>
        <translation>Streaming (-14 LUFS)</translation>
    </message>
    <message>
        <source>Podcasts (-16 LUFS)</source>
        <translation>Pódcasts (-16 LUFS)</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>Cada día</translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation>Cada semana</translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation>Cada mes</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversión</translation>
    </message>
    <message>
        <source>After Done:</source>
        <translation>Al terminar:</translation>
    </message>
    <message>
        <source>Normalize loudness:</source>
        <translation>Normalizar sonoridad:</translation>
    </message>
    <message>
        <source>Simultaneous conversions:</source>
        <translation>Conversiones simultáneas:</translation>
    </message>
    <message>
        <source>Encode a long audio file on every idle core</source>
        <translation>Codificar un audio largo en todos los núcleos libres</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Prioridad del hilo</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Carpeta de capturas:</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Buscar la carpeta de capturas</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formato:</translation>
    </message>
    <message>
        <source>Statistics:</source>
        <translation>Contador:</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Poner a cero</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Play sound then the conversion finished.</source>
        <translation>Reproducir un sonido al terminar la conversión.</translation>
    </message>
    <message>
        <source>Browse for the sound file</source>
        <translation>Buscar el archivo de sonido</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Precisión</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation>Incluir subcarpetas</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>Check for updates automatically:</source>
        <translation>Buscar actualizaciones:</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Ask to restore the last list</source>
        <translation>Preguntar si se restaura la última lista</translation>
    </message>
    <message>
        <source>Always restore the last list</source>
        <translation>Restaurar siempre la última lista</translation>
    </message>
    <message>
        <source>Start with an empty list</source>
        <translation>Empezar con una lista vacía</translation>
    </message>
    <message>
        <source>Task List and Logs</source>
        <translation>Lista de tareas y registros</translation>
    </message>
    <message>
        <source>At start:</source>
        <translation>Al iniciar:</translation>
    </message>
    <message>
        <source>Run logs kept:</source>
        <translation>Registros conservados:</translation>
    </message>
    <message>
        <source>This copy of Quillon has no update server; a packaged or distribution copy updates through its package manager.</source>
        <translation>Esta copia de Quillon no tiene servidor de actualizaciones; una copia instalada como paquete o por una distribución se actualiza con su gestor de paquetes.</translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Can not found specified folder, picture has not been saved.</source>
        <translation>No se encuentra la carpeta indicada; la imagen no se ha guardado.</translation>
    </message>
    <message>
        <source>The file can not be previewed.</source>
        <translation>El archivo no se puede previsualizar.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>display</source>
        <translation>pantalla</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation>Reproducir el archivo elegido</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Save the picture shown as a snapshot</source>
        <translation>Guardar la imagen mostrada como captura</translation>
    </message>
    <message>
        <source>Open Snapshot Folder</source>
        <translation>Abrir la carpeta de capturas</translation>
    </message>
</context>
<context>
    <name>ProfileCatalogue</name>
    <message>
        <source>List index out of bounds (%1): the file ends before &quot;&lt;/Product&gt;&quot;</source>
        <translation>Índice de lista fuera de rango (%1): el archivo termina antes de &quot;&lt;/Product&gt;&quot;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value (line %2)</source>
        <translation>&apos;%1&apos; no es un número entero válido (línea %2)</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Recent</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Common Audio</source>
        <translation>Audio común</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Personalizados</translation>
    </message>
</context>
<context>
    <name>ProfilePanel</name>
    <message>
        <source>Profile:</source>
        <translation>Perfil:</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Choose the output profile</source>
        <translation>Elegir el perfil de salida</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>&amp;Profile Settings</source>
        <translation>Ajustes del &amp;perfil</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Video Bit Rate:</source>
        <translation>Bits de vídeo:</translation>
    </message>
    <message>
        <source>Audio Bit Rate:</source>
        <translation>Bits de audio:</translation>
    </message>
</context>
<context>
    <name>ProfileSettingsDialog</name>
    <message>
        <source>Profile settings</source>
        <translation>Ajustes del perfil</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Por defecto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Tasa de bits:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Codificador:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Cuadros/s:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Aspecto:</translation>
    </message>
    <message>
        <source>Norm:</source>
        <translation>Norma:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canales:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Muestreo:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <source>Bit Depth:</source>
        <translation>Profundidad de bits:</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation>Mostrar vista previa</translation>
    </message>
    <message>
        <source>Current Clip [1/1]:</source>
        <translation>Recorte actual [1/1]:</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Progreso actual:</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Progreso total:</translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Transcurrido:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Restante:</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Segundo plano</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Are you sure to stop converting?
Unfinished-conversion file in some formats cannot be played properly.</source>
        <translation>¿Seguro que desea detener la conversión?
En algunos formatos, un archivo sin terminar no se puede reproducir bien.</translation>
    </message>
    <message>
        <source>%1 could not be converted.</source>
        <translation>%1 no se pudo convertir.</translation>
    </message>
    <message>
        <source>%1 could not be converted: %2</source>
        <translation>%1 no se pudo convertir: %2</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>Current Clip [%1/%2]: </source>
        <translation>Recorte actual [%1/%2]: </translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Transcurrido:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Restante:</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>%1 % Processed</source>
        <translation>%1 % procesado</translation>
    </message>
</context>
<context>
    <name>QueueNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 archivo convertido</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 archivos convertidos</translation>
    </message>
    <message>
        <source>, 1 failed</source>
        <translation>, 1 con error</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 con error</translation>
    </message>
</context>
<context>
    <name>SaveProfileDialog</name>
    <message>
        <source>Save Profile As</source>
        <translation>Guardar el perfil como</translation>
    </message>
    <message>
        <source>Please enter the name:</source>
        <translation>Escriba el nombre:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>&quot;%1&quot; cannot be read completely, so settings are not saved to it.</source>
        <translation>«%1» no se puede leer por completo, así que los ajustes no se guardan en él.</translation>
    </message>
    <message>
        <source> A copy of it is kept as &quot;%1&quot;.</source>
        <translation> Se conserva una copia como «%1».</translation>
    </message>
    <message>
        <source>Settings cannot be saved to &quot;%1&quot;: %2.</source>
        <translation>No se puede guardar la configuración en «%1»: %2.</translation>
    </message>
</context>
<context>
    <name>TaskListPanel</name>
    <message>
        <source>Please Select Folder...</source>
        <translation>Elija una carpeta...</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Add files to the list</source>
        <translation>Añadir archivos a la lista</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Quitar de la lista los archivos elegidos</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Unir</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>&amp;Añadir archivos</translation>
    </message>
    <message>
        <source>Add F&amp;older</source>
        <translation>Añadir &amp;carpeta</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Información</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vaciar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccionar &amp;todo</translation>
    </message>
    <message>
        <source>Chec&amp;k All</source>
        <translation>&amp;Marcar todo</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>&amp;Desmarcar todo</translation>
    </message>
    <message>
        <source>Add &amp;Profile</source>
        <translation>Añadir &amp;perfil</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Unir</translation>
    </message>
    <message>
        <source>C&amp;lip</source>
        <translation>&amp;Recorte</translation>
    </message>
    <message>
        <source>Change Profile</source>
        <translation>Cambiar perfil</translation>
    </message>
    <message>
        <source>Add Clip</source>
        <translation>Añadir recorte</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Marcar todo</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Añadiendo archivos...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>These files could not be read and were not added:
</source>
        <translation>Estos archivos no se pudieron leer y no se han añadido:
</translation>
    </message>
    <message>
        <source>Add video or audio files to convert</source>
        <translation>Añada archivos de vídeo o audio para convertir</translation>
    </message>
    <message>
        <source>Use the button above, or File &gt; Add Files / Add Folder</source>
        <translation>Use el botón de arriba, o Archivo &gt; Añadir archivos / Añadir carpeta</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Lista de archivos</translation>
    </message>
    <message>
        <source>Files passed over in the folders: %1, as neither their names nor their contents mark them as audio or video (%2)</source>
        <translation>Archivos omitidos en las carpetas: %1, porque ni su nombre ni su contenido los identifica como audio o vídeo (%2)</translation>
    </message>
</context>
<context>
    <name>TaskModel</name>
    <message>
        <source>Output: %1</source>
        <translation>Salida: %1</translation>
    </message>
</context>
<context>
    <name>TaskRecord</name>
    <message>
        <source>Varies (CRF)</source>
        <translation>Variable (CRF)</translation>
    </message>
</context>
<context>
    <name>TaskState</name>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>UninstallWindow</name>
    <message>
        <source>Tip</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>No se puede actualizar; compruebe su conexión de red.</translation>
    </message>
    <message>
        <source>No updates available now!</source>
        <translation>No hay actualizaciones disponibles.</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>El servidor no está disponible; inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>This copy of Quillon cannot update itself: you may not write to its folder &quot;%1&quot;. Updates come from whoever installed it.</source>
        <translation>Esta copia de Quillon no puede actualizarse a sí misma: no puede escribir en su carpeta «%1». Las actualizaciones vienen de quien la instaló.</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>No se puede actualizar; compruebe su conexión de red.</translation>
    </message>
    <message>
        <source>Downloading error! Please try again later.</source>
        <translation>Error de descarga. Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>Downloading finished, the software will restart to complete update.</source>
        <translation>Descarga terminada; el programa se reiniciará para completar la actualización.</translation>
    </message>
    <message>
        <source>In updating process, are you sure to exit?</source>
        <translation>Actualización en curso. ¿Seguro que desea salir?</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>Updating ...</source>
        <translation>Actualizando...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Can not start &quot;%1&quot;.</source>
        <translation>No se puede iniciar «%1».</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>El servidor no está disponible; inténtelo de nuevo más tarde.</translation>
    </message>
</context>
<context>
    <name>quillon::LibraryCareGroup</name>
    <message>
        <source>Music library</source>
        <translation>Biblioteca musical</translation>
    </message>
    <message>
        <source>Tag ReplayGain (track and album) instead of changing loudness</source>
        <translation>Etiquetar ReplayGain (pista y álbum) en lugar de cambiar el volumen</translation>
    </message>
    <message>
        <source>Verify each output after writing (lossless: sample by sample)</source>
        <translation>Verificar cada salida después de escribirla (sin pérdida: muestra a muestra)</translation>
    </message>
    <message>
        <source>Move each source to the trash once its output is verified</source>
        <translation>Mover cada origen a la papelera una vez verificada su salida</translation>
    </message>
</context>
<context>
    <name>quillon::ProfileController</name>
    <message>
        <source>audio only: choose an audio profile</source>
        <translation>solo audio: elija un perfil de audio</translation>
    </message>
</context>
<context>
    <name>quillon::TaskModel</name>
    <message>
        <source>File Name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation>Tamaño estimado</translation>
    </message>
    <message>
        <source>States</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
</context>
<context>
    <name>uninstall::UninstallWindow</name>
    <message>
        <source>Quillon Uninstall</source>
        <translation>Desinstalar Quillon</translation>
    </message>
    <message>
        <source>Uninstall Status</source>
        <translation>Estado de la desinstalación</translation>
    </message>
    <message>
        <source>Please wait while Quillon is removed from your computer.</source>
        <translation>Espere mientras Quillon se elimina de su equipo.</translation>
    </message>
    <message>
        <source>Uninstall Quillon...</source>
        <translation>Desinstalando Quillon...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Are you sure you want to completely remove Quillon and all of it&apos;s components?</source>
        <translation>¿Seguro que desea eliminar por completo Quillon y todos sus componentes?</translation>
    </message>
    <message>
        <source>Quillon Runing,Can&apos;t Uninstall!</source>
        <translation>Quillon se está ejecutando; no se puede desinstalar.</translation>
    </message>
    <message>
        <source>Uninstall error!</source>
        <translation>Error de desinstalación.</translation>
    </message>
    <message>
        <source>Quillon was successfully removed from your computer.</source>
        <translation>Quillon se ha eliminado correctamente de su equipo.</translation>
    </message>
    <message>
        <source>You may not remove Quillon: &quot;%1&quot; belongs to another user or to the system. Nothing was removed. To remove Quillon, run:
sudo &quot;%2&quot;</source>
        <translation>No puede quitar Quillon: «%1» pertenece a otro usuario o al sistema. No se ha quitado nada. Para quitar Quillon, ejecute:
sudo &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Quillon was not removed completely. Files left: %1, among them &quot;%2&quot;.</source>
        <translation>Quillon no se ha quitado por completo. Archivos restantes: %1, entre ellos «%2».</translation>
    </message>
    <message>
        <source>To remove them, run:
sudo &quot;%1&quot;</source>
        <translation>Para quitarlos, ejecute:
sudo &quot;%1&quot;</translation>
    </message>
</context>
</TS>
