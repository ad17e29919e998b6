-- Vorplando: tables of the shared database.
--
-- Load into a fresh, already selected database (MariaDB 10.11):
--   mariadb <database> < db/schema.sql
-- then db/seed.sql for the data a new installation needs.
--
-- Conventions:
--   * utf8mb4 everywhere, InnoDB. Random text ids (contractor, subcontractor,
--     contact person) are case-sensitive, so those columns use utf8mb4_bin;
--     other texts compare without regard to case.
--   * The program writes every value as text, and the server runs in strict
--     mode: every column that an INSERT may leave out is NULL-able or has a
--     default, and text columns are generously long.
--   * Dates that the program reads back as dates are DATE/DATETIME; the
--     program writes them as year-month-day ("2024-3-5").
--   * No foreign keys: project rows may be deleted while their planning,
--     archive and portal rows stay, and the portal writes rows that refer to
--     projects and work packages that may be gone.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Product tables
-- ---------------------------------------------------------------------------

-- One row per project. A new project is inserted with only its key (0 asks
-- the server for the next value), company, name, directory and date; the
-- save fills the rest with one UPDATE.
CREATE TABLE `plivtor_projects` (
  `project_keyno`     INT NOT NULL AUTO_INCREMENT,
  `contractor_keyno`  INT NULL DEFAULT NULL,
  `project_name`      VARCHAR(255) NOT NULL DEFAULT '',
  `project_directory` VARCHAR(255) NULL DEFAULT NULL,
  `date`              DATE NULL DEFAULT NULL,
  `projectno`         VARCHAR(50) NULL DEFAULT NULL,
  `buildingtype`      VARCHAR(100) NULL DEFAULT NULL,
  `tendertype`        VARCHAR(100) NULL DEFAULT NULL,
  `contact_name`      VARCHAR(100) NULL DEFAULT NULL,
  `contact_par`       VARCHAR(50) NULL DEFAULT NULL,
  `contact_telephone` VARCHAR(100) NULL DEFAULT NULL,
  `contact_email`     VARCHAR(255) NULL DEFAULT NULL,
  `street`            VARCHAR(255) NULL DEFAULT NULL,
  `zip_code`          VARCHAR(20) NULL DEFAULT NULL,
  `city`              VARCHAR(100) NULL DEFAULT NULL,
  `client`            VARCHAR(255) NULL DEFAULT NULL,
  `architect`         VARCHAR(255) NULL DEFAULT NULL,
  `constructor`       VARCHAR(255) NULL DEFAULT NULL,
  `quotation_date`    DATE NULL DEFAULT NULL,
  `tender_date`       DATE NULL DEFAULT NULL,
  -- serialised project grids, one line per non-empty cell
  `grids`             LONGTEXT NULL DEFAULT NULL,
  -- serialised comparison grid, one row per stored comparison
  `mirror`            LONGTEXT NULL DEFAULT NULL,
  -- estimate file path, "/" and "\" written as "|"
  `begrotingsfile`    VARCHAR(1024) NULL DEFAULT NULL,
  `emailonderlegger`  VARCHAR(255) NULL DEFAULT NULL,
  -- project description on the portal (RTF, "\" written as "~");
  -- not empty means the project is on the portal
  `memo`              MEDIUMTEXT NULL DEFAULT NULL,
  `vragenlijst`       LONGTEXT NULL DEFAULT NULL,
  `uitslag`           MEDIUMTEXT NULL DEFAULT NULL,
  PRIMARY KEY (`project_keyno`),
  KEY `ix_projects_contractor_name` (`contractor_keyno`, `project_name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per company account. The login looks a row up by e-mail and
-- password; contractor_id is the text id stored in the company's rows of
-- the other tables.
CREATE TABLE `plivtor_contractors` (
  `contractor_keyno`        INT NOT NULL AUTO_INCREMENT,
  `contractor_id`           VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '',
  `name`                    VARCHAR(255) NULL DEFAULT NULL,
  `adres`                   VARCHAR(255) NULL DEFAULT NULL,
  `postal_code`             VARCHAR(20) NULL DEFAULT NULL,
  `city`                    VARCHAR(100) NULL DEFAULT NULL,
  `telefoon contactpersoon` VARCHAR(50) NULL DEFAULT NULL,
  `account_email`           VARCHAR(255) NOT NULL DEFAULT '',
  -- passwords are compared exactly: case, accents and blanks count
  `account_password`        VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  `murvelin_email`          VARCHAR(255) NULL DEFAULT NULL,
  `murvelin_password`       VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL DEFAULT NULL,
  PRIMARY KEY (`contractor_keyno`),
  KEY `ix_contractors_login` (`account_email`, `account_password`),
  KEY `ix_contractors_password` (`account_password`),
  KEY `ix_contractors_id` (`contractor_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per sent request e-mail (a resend adds another row). The key is
-- the first field of the download link; the portal fills `downloaded`.
-- `contractor_id` holds the company's contractor_keyno, or is empty when the
-- account check found no company, hence text.
CREATE TABLE `plivtor_documents` (
  `document_key`  INT NOT NULL AUTO_INCREMENT,
  `project_key`   INT NULL DEFAULT NULL,
  `contractor_id` VARCHAR(20) NULL DEFAULT NULL,
  `documents`     TEXT NULL DEFAULT NULL,
  `row_id`        INT NULL DEFAULT NULL,
  `downloaded`    DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`document_key`),
  KEY `ix_documents_project` (`project_key`, `contractor_id`, `row_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per work package placed on the portal.
CREATE TABLE `plivtor_projectactivities` (
  `project_keyno`  INT NOT NULL,
  `akt_id`         INT NOT NULL,
  `kode`           VARCHAR(50) NULL DEFAULT NULL,
  `description`    VARCHAR(255) NULL DEFAULT NULL,
  `quotation_text` MEDIUMTEXT NULL DEFAULT NULL,
  `quotation_date` DATE NULL DEFAULT NULL,
  `documents`      TEXT NULL DEFAULT NULL,
  `bijlagen`       TEXT NULL DEFAULT NULL,
  `contact_name`   VARCHAR(255) NULL DEFAULT NULL,
  `contact_phone`  VARCHAR(255) NULL DEFAULT NULL,
  `contact_email`  VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`project_keyno`, `akt_id`),
  KEY `ix_projectactivities_kode` (`project_keyno`, `kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per download of a work package by a subcontractor through the
-- portal. A portal subcontractor's row code in the project grid is
-- "i" + keyveld. `download_date` is kept as the text written.
CREATE TABLE `plivtor_internet_quotations` (
  `keyveld`                  INT NOT NULL AUTO_INCREMENT,
  `project_keyno`            INT NULL DEFAULT NULL,
  `act_id`                   INT NULL DEFAULT NULL,
  `kode`                     VARCHAR(50) NULL DEFAULT NULL,
  `subcontractor_name`       VARCHAR(255) NULL DEFAULT NULL,
  `street`                   VARCHAR(255) NULL DEFAULT NULL,
  `zip_code`                 VARCHAR(20) NULL DEFAULT NULL,
  `city`                     VARCHAR(100) NULL DEFAULT NULL,
  `contact_person_name`      VARCHAR(255) NULL DEFAULT NULL,
  `contact_person_telephone` VARCHAR(255) NULL DEFAULT NULL,
  `contact_person_email`     VARCHAR(255) NULL DEFAULT NULL,
  `bijlagen`                 TEXT NULL DEFAULT NULL,
  `download_date`            VARCHAR(20) NULL DEFAULT NULL,
  `invoice`                  MEDIUMTEXT NULL DEFAULT NULL,
  `documents`                TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`keyveld`),
  KEY `ix_internet_quotations_project` (`project_keyno`, `act_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Labour norms, a three-level tree (kol0: 1 main group, 2 subgroup, 3 norm).
-- Read without ORDER BY, and stored views refer to rows by their position,
-- so `id` fixes the order in which the rows come back.
CREATE TABLE `plivtor_normen` (
  `id`         INT NOT NULL AUTO_INCREMENT,
  `kol0`       VARCHAR(2) NOT NULL DEFAULT '',
  `kol1`       VARCHAR(20) NULL DEFAULT NULL,
  `kol2`       VARCHAR(20) NULL DEFAULT NULL,
  `kol3`       VARCHAR(20) NULL DEFAULT NULL,
  `kol4`       VARCHAR(10) NULL DEFAULT NULL,
  `aktiviteit` VARCHAR(255) NULL DEFAULT NULL,
  `norm`       VARCHAR(20) NULL DEFAULT NULL,
  `ehd`        VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Choices of the project information window.
CREATE TABLE `plivtor_buildingtypes` (
  `buildingtypes` VARCHAR(100) NOT NULL,
  PRIMARY KEY (`buildingtypes`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `plivtor_tendertypes` (
  `tendertype` VARCHAR(100) NOT NULL,
  PRIMARY KEY (`tendertype`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Program tables
-- ---------------------------------------------------------------------------

-- Planning data, one row per company and project. The planning chart
-- updates `weekends` and `geen_werkdagen` by project only.
CREATE TABLE `cp_data` (
  `aannemer_id`        VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `project_keyveld`    INT NOT NULL,
  `datum_binnen`       DATE NULL DEFAULT NULL,
  `offertedatum`       DATE NULL DEFAULT NULL,
  `datum_aanbesteding` DATE NULL DEFAULT NULL,
  `projectno`          VARCHAR(50) NULL DEFAULT NULL,
  `projectnaam`        VARCHAR(255) NULL DEFAULT NULL,
  `calculator`         VARCHAR(100) NULL DEFAULT NULL,
  -- "#" name "~" date "~" memo per planning date
  `data`               MEDIUMTEXT NULL DEFAULT NULL,
  -- dates "dd-mm-yyyy", each followed by ";"
  `weekends`           TEXT NULL DEFAULT NULL,
  `geen_werkdagen`     TEXT NULL DEFAULT NULL,
  UNIQUE KEY `ux_cp_data` (`aannemer_id`, `project_keyveld`),
  KEY `ix_cp_data_project` (`project_keyveld`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Planning settings, one row per company.
CREATE TABLE `cp_instellingen` (
  `aannemer_id`   VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  -- lines "jaar@omschrijving@dd-mm-yyyy@dd-mm-yyyy@"
  `vakantiedagen` TEXT NULL DEFAULT NULL,
  -- 0 weekend days shown, 1 not shown
  `weekends`      TINYINT NULL DEFAULT NULL,
  -- 0 months, 1 weeks
  `week/maand`    TINYINT NULL DEFAULT NULL,
  PRIMARY KEY (`aannemer_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Archive of quote results; a project's rows of one company are replaced at
-- every save. When nothing is left to archive the save writes one row that
-- is empty except for `datum`, so `project_id` and `volgno` are text: an
-- empty value must be accepted as it is sent.
CREATE TABLE `oa_data` (
  `aan_id`     VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `oa_id`      VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `project_id` VARCHAR(20) NULL DEFAULT NULL,
  `act_kode`   VARCHAR(50) NULL DEFAULT NULL,
  -- rank 1 and up; -1 set aside, -2 no total, -3 declined, -4 no quote
  `volgno`     VARCHAR(10) NULL DEFAULT NULL,
  `naam`       VARCHAR(255) NULL DEFAULT NULL,
  `bedrag`     VARCHAR(50) NULL DEFAULT NULL,
  `verschil€`  VARCHAR(50) NULL DEFAULT NULL,
  `verschilp`  VARCHAR(50) NULL DEFAULT NULL,
  `oap`        VARCHAR(50) NULL DEFAULT NULL,
  `epp`        VARCHAR(50) NULL DEFAULT NULL,
  `kpp`        VARCHAR(50) NULL DEFAULT NULL,
  `datum`      DATE NULL DEFAULT NULL,
  KEY `ix_oa_data_project` (`aan_id`, `project_id`),
  KEY `ix_oa_data_oa` (`aan_id`, `oa_id`),
  KEY `ix_oa_data_kode` (`aan_id`, `act_kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The company's unit prices by activity code. A single price is removed
-- through the query that selected it, which needs the primary key.
CREATE TABLE `prijzen` (
  `keyveld`      INT NOT NULL AUTO_INCREMENT,
  `aannemer_id`  VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '',
  `stabukode`    VARCHAR(50) NOT NULL DEFAULT '',
  `aktiviteit`   VARCHAR(255) NULL DEFAULT NULL,
  `omschrijving` VARCHAR(255) NULL DEFAULT NULL,
  `hoeveelheid`  VARCHAR(30) NULL DEFAULT NULL,
  `eenheid`      VARCHAR(20) NULL DEFAULT NULL,
  `prijs`        VARCHAR(30) NULL DEFAULT NULL,
  `datum`        DATE NULL DEFAULT NULL,
  `memo`         TEXT NULL DEFAULT NULL,
  `oa_id`        VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `oa_naam`      VARCHAR(255) NULL DEFAULT NULL,
  `project_id`   INT NULL DEFAULT NULL,
  `project_naam` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`keyveld`),
  KEY `ix_prijzen_kode` (`aannemer_id`, `stabukode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Assessment rules, one row per company and work package code.
CREATE TABLE `mirror_vragen` (
  `aannemer_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `kode`        VARCHAR(50) NOT NULL,
  `vragen`      MEDIUMTEXT NULL DEFAULT NULL,
  UNIQUE KEY `ux_mirror_vragen` (`aannemer_id`, `kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Project templates, one row per company and template name. Names that
-- differ only in case are different templates, hence the binary collation.
CREATE TABLE `projectonderleggers` (
  `contractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `naam`          VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `tabs`          TEXT NULL DEFAULT NULL,
  `email`         VARCHAR(255) NULL DEFAULT NULL,
  `grid`          MEDIUMTEXT NULL DEFAULT NULL,
  KEY `ix_projectonderleggers` (`contractor_id`, `naam`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The start page: a single row, shared by every company, that the editor
-- only ever updates (the seed inserts it).
CREATE TABLE `vorplando_opening` (
  `tekst` MEDIUMTEXT NULL DEFAULT NULL,
  `kleur` VARCHAR(20) NULL DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Address book (shared by all contractors)
-- ---------------------------------------------------------------------------

-- One row per subcontractor. The portal fills `registration_expires`,
-- `contact_name`, `omzet` and `aantal_personeelsleden`. Coordinates are
-- decimal degrees as text; a record without them is never found by the
-- radius search.
CREATE TABLE `murvelin_onderaannemers` (
  `keyveld`                INT NOT NULL AUTO_INCREMENT,
  `subcontractor_id`       VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `onderaannemer`          VARCHAR(255) NOT NULL DEFAULT '',
  `location_adr1`          VARCHAR(255) NULL DEFAULT NULL,
  `location_zip`           VARCHAR(20) NULL DEFAULT NULL,
  `location_city`          VARCHAR(100) NULL DEFAULT NULL,
  `location_country`       VARCHAR(100) NULL DEFAULT NULL,
  `location_country_code`  VARCHAR(2) NULL DEFAULT NULL,
  `mail_adr1`              VARCHAR(255) NULL DEFAULT NULL,
  `mail_zip`               VARCHAR(20) NULL DEFAULT NULL,
  `mail_city`              VARCHAR(100) NULL DEFAULT NULL,
  `mail_country`           VARCHAR(100) NULL DEFAULT NULL,
  `mail_country_code`      VARCHAR(2) NULL DEFAULT NULL,
  `mail_same_adr`          CHAR(1) NULL DEFAULT NULL,
  `contact_phone`          VARCHAR(50) NULL DEFAULT NULL,
  `contact_email`          VARCHAR(255) NULL DEFAULT NULL,
  `website`                VARCHAR(255) NULL DEFAULT NULL,
  `location_lat`           VARCHAR(32) NULL DEFAULT NULL,
  `location_lng`           VARCHAR(32) NULL DEFAULT NULL,
  `wachtwoord`             VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL DEFAULT NULL,
  -- the literal text "sha1(" password ")", not a digest
  `passhash`               VARCHAR(100) NULL DEFAULT NULL,
  -- a contractor_id, "pending" or empty; compared exactly
  `status`                 VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `registration_expires`   DATETIME NULL DEFAULT NULL,
  `contact_name`           VARCHAR(255) NULL DEFAULT NULL,
  `omzet`                  BIGINT NULL DEFAULT NULL,
  `aantal_personeelsleden` INT NULL DEFAULT NULL,
  PRIMARY KEY (`keyveld`),
  UNIQUE KEY `ux_onderaannemers_id` (`subcontractor_id`),
  KEY `ix_onderaannemers_name_city` (`onderaannemer`, `location_city`, `location_adr1`),
  KEY `ix_onderaannemers_name_zip` (`onderaannemer`, `location_zip`),
  KEY `ix_onderaannemers_omzet` (`omzet`),
  KEY `ix_onderaannemers_personeel` (`aantal_personeelsleden`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The activity codes a subcontractor works in, one row per pair.
CREATE TABLE `murvelin_subcontractor_profession_code` (
  `subcontractor_id`         VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `murvelin_profession_code` VARCHAR(20) NOT NULL,
  PRIMARY KEY (`subcontractor_id`, `murvelin_profession_code`),
  KEY `ix_subcontractor_profession_code` (`murvelin_profession_code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A row means: this contractor trusts this subcontractor.
CREATE TABLE `murvelin_contractor_subcontractor` (
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `contractor_id`    VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  PRIMARY KEY (`contractor_id`, `subcontractor_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- At most one rating (0 to 10) per contractor and subcontractor. The search
-- filters on the rating over all contractors.
CREATE TABLE `murvelin_subcontractor_ratings_by_contractors` (
  `contractor_id`    VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `rating_int`       TINYINT NULL DEFAULT NULL,
  `rating_date`      DATE NULL DEFAULT NULL,
  UNIQUE KEY `ux_ratings` (`contractor_id`, `subcontractor_id`),
  KEY `ix_ratings_rating` (`rating_int`, `subcontractor_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- At most one memo per contractor (aan_keyveld) and subcontractor
-- (oa_keyveld).
CREATE TABLE `murvelin_onderaannemermemos` (
  `aan_keyveld` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `oa_keyveld`  VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `memo`        TEXT NULL DEFAULT NULL,
  UNIQUE KEY `ux_onderaannemermemos` (`aan_keyveld`, `oa_keyveld`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Contact persons of subcontractors. A NULL contractor_id marks a row the
-- subcontractor entered itself (visible to all); otherwise the row is seen
-- only by the contractor that entered it.
CREATE TABLE `murvelin_personeelgegevens` (
  `oa_keyveld`       VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `aan_keyveld`      VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `person_id`        VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `contact_person`   CHAR(1) NULL DEFAULT NULL,
  `showing`          VARCHAR(10) NULL DEFAULT NULL,
  `origin`           VARCHAR(10) NULL DEFAULT NULL,
  `contractor_id`    VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NULL DEFAULT NULL,
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `name`             VARCHAR(255) NULL DEFAULT NULL,
  `function`         VARCHAR(255) NULL DEFAULT NULL,
  `telephone`        VARCHAR(255) NULL DEFAULT NULL,
  `email`            VARCHAR(255) NULL DEFAULT NULL,
  UNIQUE KEY `ux_personeelgegevens_person` (`person_id`),
  KEY `ix_personeelgegevens_sub` (`subcontractor_id`, `contractor_id`, `name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A memo per contact person and contractor.
CREATE TABLE `murvelin_personeelmemos` (
  `person_id`        VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `contractor_id`    VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `memo`             TEXT NULL DEFAULT NULL,
  UNIQUE KEY `ux_personeelmemos` (`person_id`, `contractor_id`, `subcontractor_id`),
  KEY `ix_personeelmemos_sub` (`subcontractor_id`, `contractor_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Work package (activity) codes in STABU form, "21.11.11": the pickers show
-- code " - " description and cut the code at 8 characters.
CREATE TABLE `murvelin_profession_codes` (
  `murvelin_profession_code` VARCHAR(20) NOT NULL,
  `murvelin_profession`      VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`murvelin_profession_code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The activity codes offered by the project template editor.
CREATE TABLE `murvelin_activiteiten` (
  `murvelin_profession_code` VARCHAR(20) NOT NULL,
  `murvelin_profession`      VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`murvelin_profession_code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Dutch places with their municipality and coordinates (decimal degrees as
-- text; readers turn a decimal comma into a point). Read with
-- "select distinct *", so the table has no id column of its own.
CREATE TABLE `murvelin_plaatsen` (
  `plaats`       VARCHAR(100) NOT NULL,
  `location_lat` VARCHAR(32) NULL DEFAULT NULL,
  `location_lng` VARCHAR(32) NULL DEFAULT NULL,
  `gemeente`     VARCHAR(100) NULL DEFAULT NULL,
  KEY `ix_plaatsen_plaats` (`plaats`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Certificates a subcontractor can hold.
CREATE TABLE `murvelin_certificaten` (
  `keyveld` INT NOT NULL AUTO_INCREMENT,
  `naam`    VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`keyveld`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `murvelin_subcontractor_certificates` (
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `cert_keyveld`     INT NOT NULL,
  KEY `ix_subcontractor_certificates_sub` (`subcontractor_id`),
  KEY `ix_subcontractor_certificates_cert` (`cert_keyveld`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Work areas of a subcontractor: a municipality, or "ALL" for the whole
-- country.
CREATE TABLE `murvelin_subcontractor_sites` (
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `site`             VARCHAR(100) NOT NULL,
  KEY `ix_subcontractor_sites_sub` (`subcontractor_id`),
  KEY `ix_subcontractor_sites_site` (`site`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Search words of a subcontractor.
CREATE TABLE `murvelin_subcontractor_tags` (
  `subcontractor_id` VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  `tag_id`           VARCHAR(100) NOT NULL,
  KEY `ix_subcontractor_tags_sub` (`subcontractor_id`),
  KEY `ix_subcontractor_tags_tag` (`tag_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Contractors of the address book, offered as competing bidders in a tender
-- result.
CREATE TABLE `murvelin_aannemers` (
  `naam`             VARCHAR(255) NOT NULL DEFAULT '',
  `plaats`           VARCHAR(100) NULL DEFAULT NULL,
  `contact_naam`     VARCHAR(255) NULL DEFAULT NULL,
  `contact_telefoon` VARCHAR(50) NULL DEFAULT NULL,
  `contact_email`    VARCHAR(255) NULL DEFAULT NULL,
  KEY `ix_aannemers_naam` (`naam`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
