<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Write to support</source>
        <translation>Écrire au support</translation>
    </message>
    <message>
        <source>Open the home page</source>
        <translation>Ouvrir le site web</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ClipDialog</name>
    <message>
        <source>Clip</source>
        <translation>Extrait</translation>
    </message>
    <message>
        <source>display</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Son activé</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Start marker</source>
        <translation>Repère de début</translation>
    </message>
    <message>
        <source>End marker</source>
        <translation>Repère de fin</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Du&#xa0;:</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Heure de début</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Apply start time</source>
        <translation>Appliquer le début</translation>
    </message>
    <message>
        <source>Set start at current position</source>
        <translation>Placer le début à la position actuelle</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>Au&#xa0;:</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Heure de fin</translation>
    </message>
    <message>
        <source>Apply end time</source>
        <translation>Appliquer la fin</translation>
    </message>
    <message>
        <source>Set end at current position</source>
        <translation>Placer la fin à la position actuelle</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Durée&#xa0;:</translation>
    </message>
    <message>
        <source>Length of the range</source>
        <translation>Durée de la plage</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Play selected range</source>
        <translation>Lire la plage choisie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>                    Error ID=01                    </source>
        <translation>                    Erreur ID=01                    </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>          Merge Error!          </source>
        <translation>          Erreur de fusion&#xa0;!          </translation>
    </message>
    <message>
        <source>The output folder cannot be created:
%1</source>
        <translation>Le dossier de sortie ne peut pas être créé&#xa0;:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 files cannot be converted:
%3</source>
        <translation>%1 fichiers sur %2 ne peuvent pas être convertis&#xa0;:
%3</translation>
    </message>
    <message>
        <source>the task has no output format</source>
        <translation>la tâche n&apos;a pas de format de sortie</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>non converti</translation>
    </message>
    <message>
        <source>The output &quot;%1&quot; is missing</source>
        <translation>Le fichier de sortie « %1 » est introuvable</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>Skipped: %1 exists</source>
        <translation>Ignoré : %1 existe</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
        <source>The source was not moved to the trash: %1</source>
        <translation>La source n’a pas été placée dans la corbeille&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>&amp;Open in Text Viewer</source>
        <translation>&amp;Ouvrir dans la visionneuse de texte</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>The log cannot be read: %1</source>
        <translation>Le journal ne peut pas être lu&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Can not find required files, please reinstall!</source>
        <translation>Des fichiers nécessaires sont introuvables, veuillez réinstaller le programme&#xa0;!</translation>
    </message>
    <message>
        <source>Quillon</source>
        <translation>Quillon</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Parcourir pour le dossier de sortie</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert the checked files</source>
        <translation>Convertir les fichiers cochés</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>A&amp;ctions</translation>
    </message>
    <message>
        <source>&amp;Start Conversion</source>
        <translation>&amp;Démarrer la conversion</translation>
    </message>
    <message>
        <source>After &amp;Done</source>
        <translation>&amp;Une fois terminé</translation>
    </message>
    <message>
        <source>&amp;No Action</source>
        <translation>&amp;Aucune action</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>&amp;Ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>Exit &amp;and Open Destination Folder</source>
        <translation>Quitter &amp;et ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>&amp;Restart Computer</source>
        <translation>&amp;Redémarrer l&apos;ordinateur</translation>
    </message>
    <message>
        <source>S&amp;hut Down</source>
        <translation>É&amp;teindre</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation>Site &amp;web</translation>
    </message>
    <message>
        <source>&amp;Product Page</source>
        <translation>Page du &amp;produit</translation>
    </message>
    <message>
        <source>&amp;Email</source>
        <translation>&amp;E-mail</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À pr&amp;opos</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Open Window</source>
        <translation>Ouvrir la fenêtre</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Show &amp;Log</source>
        <translation>Afficher le &amp;journal</translation>
    </message>
    <message>
        <source>The list saved when Quillon last ran cannot be read (%1). It was set aside as:
%2</source>
        <translation>La liste enregistrée lors de la dernière exécution de Quillon ne peut pas être lue (%1). Elle a été mise de côté sous&#xa0;:
%2</translation>
    </message>
    <message>
        <source>Restore the list from the last time Quillon ran?</source>
        <translation>Restaurer la liste de la dernière exécution de Quillon&#xa0;?</translation>
    </message>
    <message>
        <source>No conversion has been logged yet.</source>
        <translation>Aucune conversion n&apos;a encore été journalisée.</translation>
    </message>
</context>
<context>
    <name>MediaInfo</name>
    <message>
        <source>%1 X %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
</context>
<context>
    <name>MediaInfoDialog</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Durée&#xa0;:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Débit&#xa0;:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Dossier&#xa0;:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Créé le&#xa0;:</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>Codec vidéo&#xa0;:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution&#xa0;:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Images/s&#xa0;:</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Codec audio&#xa0;:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Échantillonnage&#xa0;:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canaux&#xa0;:</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Merged Items</source>
        <translation>Éléments fusionnés</translation>
    </message>
    <message>
        <source>Files of the merged item, in joining order</source>
        <translation>Fichiers de l&apos;élément fusionné, dans l&apos;ordre</translation>
    </message>
    <message>
        <source>Add to the merged item</source>
        <translation>Ajouter à l&apos;élément fusionné</translation>
    </message>
    <message>
        <source>Take out of the merged item</source>
        <translation>Retirer de l&apos;élément fusionné</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Séparer</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Merged Item </source>
        <translation>Élément fusionné </translation>
    </message>
</context>
<context>
    <name>OutputNamingGroup</name>
    <message>
        <source>Add a number to the new name</source>
        <translation>Numéroter le nouveau nom</translation>
    </message>
    <message>
        <source>Skip the file</source>
        <translation>Ignorer le fichier</translation>
    </message>
    <message>
        <source>Skip it unless the source is newer</source>
        <translation>Ignorer sauf si la source est plus récente</translation>
    </message>
    <message>
        <source>Replace it once the new one is complete</source>
        <translation>Remplacer une fois le nouveau terminé</translation>
    </message>
    <message>
        <source>Output Files</source>
        <translation>Fichiers de sortie</translation>
    </message>
    <message>
        <source>Name pattern:</source>
        <translation>Modèle de nom :</translation>
    </message>
    <message>
        <source>Placeholders: %1. &quot;/&quot; makes folders; the extension is added.</source>
        <translation>Champs : %1. &quot;/&quot; crée des dossiers ; l'extension est ajoutée.</translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation>Écrire dans :</translation>
    </message>
    <message>
        <source>The output folder</source>
        <translation>Le dossier de sortie</translation>
    </message>
    <message>
        <source>Beside each source</source>
        <translation>À côté de chaque source</translation>
    </message>
    <message>
        <source>When the output exists:</source>
        <translation>Si la sortie existe :</translation>
    </message>
    <message>
        <source>Cover picture from the source&apos;s folder, at most</source>
        <translation>Pochette du dossier de la source, au plus</translation>
    </message>
    <message>
        <source>An audio file without a picture of its own gets the folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png).</source>
        <translation>Un fichier audio sans image reçoit le cover.jpg, folder.jpg ou front.jpg (ou .png) de son dossier.</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>any size</source>
        <translation>toute taille</translation>
    </message>
    <message>
        <source>(source folder)</source>
        <translation>(dossier source)</translation>
    </message>
    <message>
        <source>(output folder)</source>
        <translation>(dossier de sortie)</translation>
    </message>
    <message>
        <source>Example: %1/%2.mp3</source>
        <translation>Exemple : %1/%2.mp3</translation>
    </message>
</context>
<context>
    <name>PlayerTransport</name>
    <message>
        <source>The file can not be played.</source>
        <translation>Le fichier ne peut pas être lu.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Snapshot Folder</source>
        <translation>Dossier des captures</translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation>Fichier son</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>Fichier Wave (*.wav)</translation>
    </message>
    <message>
        <source>No Action</source>
        <translation>Aucune action</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Open Destination Folder</source>
        <translation>Ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>Exit and Open Destinaltion Folder</source>
        <translation>Quitter et ouvrir le dossier de destination</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Redémarrer l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>La plus basse</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Plus basse</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Plus haute</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>La plus haute</translation>
    </message>
    <message>
        <source>JPEG (High Quality)</source>
        <translation>JPEG (haute qualité)</translation>
    </message>
    <message>
        <source>Windows Bitmap BMP</source>
        <translation>Bitmap Windows BMP</translation>
    </message>
    <message>
        <source>Tagged Graphics TGA</source>
        <translation>Image Targa TGA</translation>
    </message>
    <message>
        <source>Tagged Image File Format TIFF</source>
        <translation>Format TIFF</translation>
    </message>
    <message>
        <source>Graphics Interchange Format GIF </source>
        <translation>Format GIF </translation>
    </message>
    <message>
        <source>Portable Network Graphic PNG</source>
        <translation>Format PNG</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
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
        <translation>Podcasts (-16 LUFS)</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation>Chaque semaine</translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation>Chaque mois</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>After Done:</source>
        <translation>Une fois terminé&#xa0;:</translation>
    </message>
    <message>
        <source>Normalize loudness:</source>
        <translation>Normaliser le volume&#xa0;:</translation>
    </message>
    <message>
        <source>Simultaneous conversions:</source>
        <translation>Conversions simultanées&#xa0;:</translation>
    </message>
    <message>
        <source>Encode a long audio file on every idle core</source>
        <translation>Encoder un long fichier audio sur tous les cœurs libres</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Priorité du thread</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Dossier des captures&#xa0;:</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Parcourir pour le dossier des captures</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format&#xa0;:</translation>
    </message>
    <message>
        <source>Statistics:</source>
        <translation>Compteur&#xa0;:</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Remettre à zéro</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Play sound then the conversion finished.</source>
        <translation>Jouer un son à la fin de la conversion.</translation>
    </message>
    <message>
        <source>Browse for the sound file</source>
        <translation>Parcourir pour le fichier son</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Extrait</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode&#xa0;:</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ajout de dossier</translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation>Inclure les sous-dossiers</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Check for updates automatically:</source>
        <translation>Rechercher les mises à jour&#xa0;:</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Ask to restore the last list</source>
        <translation>Demander avant de restaurer la dernière liste</translation>
    </message>
    <message>
        <source>Always restore the last list</source>
        <translation>Toujours restaurer la dernière liste</translation>
    </message>
    <message>
        <source>Start with an empty list</source>
        <translation>Commencer avec une liste vide</translation>
    </message>
    <message>
        <source>Task List and Logs</source>
        <translation>Liste des tâches et journaux</translation>
    </message>
    <message>
        <source>At start:</source>
        <translation>Au démarrage&#xa0;:</translation>
    </message>
    <message>
        <source>Run logs kept:</source>
        <translation>Journaux conservés&#xa0;:</translation>
    </message>
    <message>
        <source>This copy of Quillon has no update server; a packaged or distribution copy updates through its package manager.</source>
        <translation>Cette copie de Quillon n’a pas de serveur de mises à jour&#xa0;; une copie installée par un paquet ou une distribution se met à jour par son gestionnaire de paquets.</translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Can not found specified folder, picture has not been saved.</source>
        <translation>Le dossier indiqué est introuvable, l&apos;image n&apos;a pas été enregistrée.</translation>
    </message>
    <message>
        <source>The file can not be previewed.</source>
        <translation>Le fichier ne peut pas être prévisualisé.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>display</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation>Lire le fichier choisi</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Son activé</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Save the picture shown as a snapshot</source>
        <translation>Enregistrer l&apos;image affichée comme capture</translation>
    </message>
    <message>
        <source>Open Snapshot Folder</source>
        <translation>Ouvrir le dossier des captures</translation>
    </message>
</context>
<context>
    <name>ProfileCatalogue</name>
    <message>
        <source>List index out of bounds (%1): the file ends before &quot;&lt;/Product&gt;&quot;</source>
        <translation>Indice de liste hors limites (%1)&#xa0;: le fichier se termine avant &quot;&lt;/Product&gt;&quot;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value (line %2)</source>
        <translation>&apos;%1&apos; n&apos;est pas un entier valide (ligne %2)</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>Common Audio</source>
        <translation>Audio courant</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Personnalisés</translation>
    </message>
</context>
<context>
    <name>ProfilePanel</name>
    <message>
        <source>Profile:</source>
        <translation>Profil&#xa0;:</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Choose the output profile</source>
        <translation>Choisir le profil de sortie</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>&amp;Profile Settings</source>
        <translation>Paramètres du &amp;profil</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution&#xa0;:</translation>
    </message>
    <message>
        <source>Video Bit Rate:</source>
        <translation>Débit vidéo&#xa0;:</translation>
    </message>
    <message>
        <source>Audio Bit Rate:</source>
        <translation>Débit audio&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ProfileSettingsDialog</name>
    <message>
        <source>Profile settings</source>
        <translation>Paramètres du profil</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution&#xa0;:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Débit&#xa0;:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encodeur&#xa0;:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Images/s&#xa0;:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Format&#xa0;:</translation>
    </message>
    <message>
        <source>Norm:</source>
        <translation>Norme&#xa0;:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canaux&#xa0;:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Fréquence&#xa0;:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume&#xa0;:</translation>
    </message>
    <message>
        <source>Bit Depth:</source>
        <translation>Profondeur de bits&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation>Afficher l&apos;aperçu</translation>
    </message>
    <message>
        <source>Current Clip [1/1]:</source>
        <translation>Extrait en cours [1/1]&#xa0;:</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Progression du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Progression totale&#xa0;:</translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Temps écoulé&#xa0;:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Temps restant&#xa0;:</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Are you sure to stop converting?
Unfinished-conversion file in some formats cannot be played properly.</source>
        <translation>Voulez-vous vraiment arrêter la conversion&#xa0;?
Dans certains formats, un fichier inachevé ne peut pas être lu correctement.</translation>
    </message>
    <message>
        <source>%1 could not be converted.</source>
        <translation>%1 n&apos;a pas pu être converti.</translation>
    </message>
    <message>
        <source>%1 could not be converted: %2</source>
        <translation>%1 n&apos;a pas pu être converti&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>Current Clip [%1/%2]: </source>
        <translation>Extrait en cours [%1/%2]&#xa0;: </translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Temps écoulé&#xa0;:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Temps restant&#xa0;:</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>%1 % Processed</source>
        <translation>%1 % traités</translation>
    </message>
</context>
<context>
    <name>QueueNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 fichier converti</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 fichiers convertis</translation>
    </message>
    <message>
        <source>, 1 failed</source>
        <translation>, 1 en échec</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 en échec</translation>
    </message>
</context>
<context>
    <name>SaveProfileDialog</name>
    <message>
        <source>Save Profile As</source>
        <translation>Enregistrer le profil sous</translation>
    </message>
    <message>
        <source>Please enter the name:</source>
        <translation>Veuillez saisir le nom&#xa0;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>« %1 » ne peut pas être lu entièrement, les paramètres n&apos;y sont donc pas enregistrés.</translation>
    </message>
    <message>
        <source> A copy of it is kept as &quot;%1&quot;.</source>
        <translation> Une copie en est conservée sous « %1 ».</translation>
    </message>
    <message>
        <source>Settings cannot be saved to &quot;%1&quot;: %2.</source>
        <translation>Impossible d’enregistrer les paramètres dans « %1 » : %2.</translation>
    </message>
</context>
<context>
    <name>TaskListPanel</name>
    <message>
        <source>Please Select Folder...</source>
        <translation>Veuillez choisir un dossier...</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Add files to the list</source>
        <translation>Ajouter des fichiers à la liste</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Retirer les fichiers choisis de la liste</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Extrait</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>&amp;Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Add F&amp;older</source>
        <translation>Ajouter un &amp;dossier</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Informations</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vider</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Chec&amp;k All</source>
        <translation>Tout &amp;cocher</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>Tout &amp;décocher</translation>
    </message>
    <message>
        <source>Add &amp;Profile</source>
        <translation>Ajouter un &amp;profil</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Fusionner</translation>
    </message>
    <message>
        <source>C&amp;lip</source>
        <translation>&amp;Extrait</translation>
    </message>
    <message>
        <source>Change Profile</source>
        <translation>Changer de profil</translation>
    </message>
    <message>
        <source>Add Clip</source>
        <translation>Ajouter un extrait</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Tout décocher</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Ajout des fichiers...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>These files could not be read and were not added:
</source>
        <translation>Ces fichiers n&apos;ont pas pu être lus et n&apos;ont pas été ajoutés&#xa0;:
</translation>
    </message>
    <message>
        <source>Add video or audio files to convert</source>
        <translation>Ajoutez des fichiers vidéo ou audio à convertir</translation>
    </message>
    <message>
        <source>Use the button above, or File &gt; Add Files / Add Folder</source>
        <translation>Bouton ci-dessus, ou Fichier &gt; Ajouter des fichiers / Ajouter un dossier</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Liste des fichiers</translation>
    </message>
    <message>
        <source>Files passed over in the folders: %1, as neither their names nor their contents mark them as audio or video (%2)</source>
        <translation>Fichiers ignorés dans les dossiers : %1, car ni leur nom ni leur contenu ne les désigne comme audio ou vidéo (%2)</translation>
    </message>
</context>
<context>
    <name>TaskModel</name>
    <message>
        <source>Output: %1</source>
        <translation>Sortie : %1</translation>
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
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
</context>
<context>
    <name>UninstallWindow</name>
    <message>
        <source>Tip</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>Mise à jour impossible, veuillez vérifier votre connexion réseau&#xa0;!</translation>
    </message>
    <message>
        <source>No updates available now!</source>
        <translation>Aucune mise à jour disponible pour le moment&#xa0;!</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>Le serveur est indisponible, veuillez réessayer plus tard&#xa0;!</translation>
    </message>
    <message>
        <source>This copy of Quillon cannot update itself: you may not write to its folder &quot;%1&quot;. Updates come from whoever installed it.</source>
        <translation>Cette copie de Quillon ne peut pas se mettre à jour elle-même&#xa0;: vous ne pouvez pas écrire dans son dossier «&#xa0;%1&#xa0;». Les mises à jour viennent de la personne qui l’a installée.</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>Mise à jour impossible, veuillez vérifier votre connexion réseau&#xa0;!</translation>
    </message>
    <message>
        <source>Downloading error! Please try again later.</source>
        <translation>Erreur de téléchargement&#xa0;! Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>Downloading finished, the software will restart to complete update.</source>
        <translation>Téléchargement terminé, le logiciel va redémarrer pour terminer la mise à jour.</translation>
    </message>
    <message>
        <source>In updating process, are you sure to exit?</source>
        <translation>Mise à jour en cours. Voulez-vous vraiment quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Updating ...</source>
        <translation>Mise à jour en cours...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Can not start &quot;%1&quot;.</source>
        <translation>Impossible de démarrer « %1 ».</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>Le serveur est indisponible, veuillez réessayer plus tard&#xa0;!</translation>
    </message>
</context>
<context>
    <name>quillon::LibraryCareGroup</name>
    <message>
        <source>Music library</source>
        <translation>Bibliothèque musicale</translation>
    </message>
    <message>
        <source>Tag ReplayGain (track and album) instead of changing loudness</source>
        <translation>Inscrire le ReplayGain (piste et album) au lieu de modifier le volume</translation>
    </message>
    <message>
        <source>Verify each output after writing (lossless: sample by sample)</source>
        <translation>Vérifier chaque fichier produit après l’écriture (sans perte&#xa0;: échantillon par échantillon)</translation>
    </message>
    <message>
        <source>Move each source to the trash once its output is verified</source>
        <translation>Placer chaque source dans la corbeille une fois son fichier produit vérifié</translation>
    </message>
</context>
<context>
    <name>quillon::ProfileController</name>
    <message>
        <source>audio only: choose an audio profile</source>
        <translation>audio seul&#xa0;: choisissez un profil audio</translation>
    </message>
</context>
<context>
    <name>quillon::TaskModel</name>
    <message>
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation>Taille estimée</translation>
    </message>
    <message>
        <source>States</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>uninstall::UninstallWindow</name>
    <message>
        <source>Quillon Uninstall</source>
        <translation>Désinstallation de Quillon</translation>
    </message>
    <message>
        <source>Uninstall Status</source>
        <translation>État de la désinstallation</translation>
    </message>
    <message>
        <source>Please wait while Quillon is removed from your computer.</source>
        <translation>Veuillez patienter pendant la suppression de Quillon de votre ordinateur.</translation>
    </message>
    <message>
        <source>Uninstall Quillon...</source>
        <translation>Désinstallation de Quillon...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Are you sure you want to completely remove Quillon and all of it&apos;s components?</source>
        <translation>Voulez-vous vraiment supprimer complètement Quillon et tous ses composants&#xa0;?</translation>
    </message>
    <message>
        <source>Quillon Runing,Can&apos;t Uninstall!</source>
        <translation>Quillon est en cours d&apos;exécution, désinstallation impossible&#xa0;!</translation>
    </message>
    <message>
        <source>Uninstall error!</source>
        <translation>Erreur de désinstallation&#xa0;!</translation>
    </message>
    <message>
        <source>Quillon was successfully removed from your computer.</source>
        <translation>Quillon a bien été supprimé de votre ordinateur.</translation>
    </message>
    <message>
        <source>You may not remove Quillon: &quot;%1&quot; belongs to another user or to the system. Nothing was removed. To remove Quillon, run:
sudo &quot;%2&quot;</source>
        <translation>Vous ne pouvez pas supprimer Quillon&#xa0;: «&#xa0;%1&#xa0;» appartient à un autre utilisateur ou au système. Rien n’a été supprimé. Pour supprimer Quillon, exécutez&#xa0;:
sudo &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Quillon was not removed completely. Files left: %1, among them &quot;%2&quot;.</source>
        <translation>Quillon n’a pas été entièrement supprimé. Fichiers restants&#xa0;: %1, dont «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>To remove them, run:
sudo &quot;%1&quot;</source>
        <translation>Pour les supprimer, exécutez&#xa0;:
sudo &quot;%1&quot;</translation>
    </message>
</context>
</TS>
