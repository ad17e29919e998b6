-- Vorplando: the least data a fresh installation needs to be usable.
--
-- Load after db/schema.sql into the same, freshly created database:
--   mariadb <database> < db/seed.sql
--
-- Holds the choice lists of the project information window, the work
-- package (activity) codes, the Dutch places with their coordinates, a small
-- tree of labour norms, a few certificates, the start page and one demo
-- company account (login "demo@vorplando.test" / "demo"). All of it is
-- made-up sample data; replace or extend it for a real installation.

SET NAMES utf8mb4;

-- Building types and tender types offered by the project information window.
INSERT INTO `plivtor_buildingtypes` (`buildingtypes`) VALUES
  ('Woningbouw'),
  ('Utiliteitsbouw'),
  ('Renovatie'),
  ('Transformatie'),
  ('Onderhoud'),
  ('Restauratie'),
  ('Industriebouw'),
  ('Agrarische bouw'),
  ('Grond-, weg- en waterbouw');

INSERT INTO `plivtor_tendertypes` (`tendertype`) VALUES
  ('Openbare aanbesteding'),
  ('Europese aanbesteding'),
  ('Niet-openbare aanbesteding'),
  ('Meervoudig onderhandse aanbesteding'),
  ('Enkelvoudig onderhandse aanbesteding'),
  ('Bouwteam'),
  ('Design & Build'),
  ('Particuliere opdracht');

-- Work package codes: eight characters, chapter.paragraph.subparagraph.
INSERT INTO `murvelin_profession_codes` (`murvelin_profession_code`, `murvelin_profession`) VALUES
  ('05.10.00', 'bouwplaatsvoorzieningen'),
  ('05.20.00', 'steigerwerk'),
  ('10.10.00', 'sloopwerk'),
  ('10.20.00', 'asbestsanering'),
  ('11.10.00', 'grondwerk'),
  ('12.10.00', 'buitenriolering'),
  ('12.20.00', 'drainage'),
  ('13.10.00', 'bestratingen'),
  ('13.20.00', 'asfaltverhardingen'),
  ('14.10.00', 'beplantingen'),
  ('15.10.00', 'hekwerken en terreininrichting'),
  ('16.10.00', 'heiwerk'),
  ('16.20.00', 'damwanden'),
  ('17.10.00', 'bemaling'),
  ('21.10.00', 'betonwerk in het werk gestort'),
  ('21.20.00', 'wapening'),
  ('22.10.00', 'metselwerk'),
  ('22.20.00', 'lijmwerk kalkzandsteen'),
  ('23.10.00', 'prefab betonelementen'),
  ('24.10.00', 'ruwbouwtimmerwerk'),
  ('25.10.00', 'staalconstructies'),
  ('27.10.00', 'systeemvloeren'),
  ('30.10.00', 'houten kozijnen, ramen en deuren'),
  ('30.20.00', 'kunststof kozijnen'),
  ('30.30.00', 'aluminium kozijnen en vliesgevels'),
  ('31.10.00', 'hang- en sluitwerk'),
  ('32.10.00', 'trappen en balustraden'),
  ('33.10.00', 'bitumineuze dakbedekking'),
  ('33.20.00', 'pannendaken'),
  ('34.10.00', 'beglazing'),
  ('35.10.00', 'natuursteen'),
  ('36.10.00', 'kitwerk en voegafdichtingen'),
  ('40.10.00', 'stukadoorwerk'),
  ('41.10.00', 'tegelwerk'),
  ('42.10.00', 'dekvloeren'),
  ('43.10.00', 'metaalwerk'),
  ('44.10.00', 'systeemplafonds'),
  ('44.20.00', 'systeemwanden'),
  ('45.10.00', 'afbouwtimmerwerk'),
  ('46.10.00', 'schilderwerk'),
  ('47.10.00', 'behangwerk'),
  ('48.10.00', 'na-isolatie'),
  ('52.10.00', 'binnenriolering'),
  ('53.10.00', 'waterinstallaties'),
  ('56.10.00', 'verwarmingsinstallaties'),
  ('57.10.00', 'ventilatie en luchtbehandeling'),
  ('60.10.00', 'elektrotechnische installaties'),
  ('64.10.00', 'communicatie-installaties'),
  ('65.10.00', 'beveiligingsinstallaties'),
  ('66.10.00', 'liftinstallaties');

-- The template editor offers the same codes, so that a template's work
-- packages find the subcontractors linked to them.
INSERT INTO `murvelin_activiteiten` (`murvelin_profession_code`, `murvelin_profession`)
  SELECT `murvelin_profession_code`, `murvelin_profession` FROM `murvelin_profession_codes`;

-- Dutch places: name, latitude, longitude (decimal degrees with a point),
-- municipality.
INSERT INTO `murvelin_plaatsen` (`plaats`, `location_lat`, `location_lng`, `gemeente`) VALUES
  ('Alkmaar', '52.6324', '4.7534', 'Alkmaar'),
  ('Almelo', '52.3567', '6.6625', 'Almelo'),
  ('Almere', '52.3508', '5.2647', 'Almere'),
  ('Alphen aan den Rijn', '52.1293', '4.6553', 'Alphen aan den Rijn'),
  ('Amersfoort', '52.1561', '5.3878', 'Amersfoort'),
  ('Amsterdam', '52.3676', '4.9041', 'Amsterdam'),
  ('Apeldoorn', '52.2112', '5.9699', 'Apeldoorn'),
  ('Arnhem', '51.9851', '5.8987', 'Arnhem'),
  ('Assen', '52.9925', '6.5649', 'Assen'),
  ('Barneveld', '52.1400', '5.5847', 'Barneveld'),
  ('Bergen op Zoom', '51.4949', '4.2911', 'Bergen op Zoom'),
  ('Breda', '51.5719', '4.7683', 'Breda'),
  ('Capelle aan den IJssel', '51.9291', '4.5783', 'Capelle aan den IJssel'),
  ('Delft', '52.0116', '4.3571', 'Delft'),
  ('Den Haag', '52.0705', '4.3007', 'Den Haag'),
  ('Den Helder', '52.9563', '4.7601', 'Den Helder'),
  ('Deventer', '52.2550', '6.1639', 'Deventer'),
  ('Doetinchem', '51.9653', '6.2886', 'Doetinchem'),
  ('Dordrecht', '51.8133', '4.6901', 'Dordrecht'),
  ('Drachten', '53.1046', '6.0983', 'Smallingerland'),
  ('Ede', '52.0402', '5.6649', 'Ede'),
  ('Eindhoven', '51.4416', '5.4697', 'Eindhoven'),
  ('Emmen', '52.7792', '6.9069', 'Emmen'),
  ('Enschede', '52.2215', '6.8937', 'Enschede'),
  ('Geleen', '50.9740', '5.8290', 'Sittard-Geleen'),
  ('Goes', '51.5045', '3.8914', 'Goes'),
  ('Gorinchem', '51.8306', '4.9742', 'Gorinchem'),
  ('Gouda', '52.0115', '4.7105', 'Gouda'),
  ('Groningen', '53.2194', '6.5665', 'Groningen'),
  ('Haarlem', '52.3874', '4.6462', 'Haarlem'),
  ('Harderwijk', '52.3417', '5.6203', 'Harderwijk'),
  ('Heerenveen', '52.9595', '5.9195', 'Heerenveen'),
  ('Heerlen', '50.8882', '5.9795', 'Heerlen'),
  ('Helmond', '51.4793', '5.6570', 'Helmond'),
  ('Hengelo', '52.2658', '6.7931', 'Hengelo'),
  ('Hilversum', '52.2292', '5.1669', 'Hilversum'),
  ('Hoofddorp', '52.3030', '4.6892', 'Haarlemmermeer'),
  ('Hoogeveen', '52.7225', '6.4760', 'Hoogeveen'),
  ('Hoorn', '52.6425', '5.0597', 'Hoorn'),
  ('Houten', '52.0283', '5.1681', 'Houten'),
  ('Kampen', '52.5550', '5.9114', 'Kampen'),
  ('Katwijk', '52.2036', '4.3989', 'Katwijk'),
  ('Leeuwarden', '53.2012', '5.7999', 'Leeuwarden'),
  ('Leiden', '52.1601', '4.4970', 'Leiden'),
  ('Lelystad', '52.5185', '5.4714', 'Lelystad'),
  ('Maastricht', '50.8514', '5.6910', 'Maastricht'),
  ('Meppel', '52.6957', '6.1944', 'Meppel'),
  ('Middelburg', '51.4988', '3.6136', 'Middelburg'),
  ('Nieuwegein', '52.0290', '5.0830', 'Nieuwegein'),
  ('Nijmegen', '51.8126', '5.8372', 'Nijmegen'),
  ('Oosterhout', '51.6453', '4.8597', 'Oosterhout'),
  ('Oss', '51.7650', '5.5180', 'Oss'),
  ('Purmerend', '52.5050', '4.9597', 'Purmerend'),
  ('Roermond', '51.1942', '5.9870', 'Roermond'),
  ('Roosendaal', '51.5308', '4.4653', 'Roosendaal'),
  ('Rotterdam', '51.9244', '4.4777', 'Rotterdam'),
  ('Schiedam', '51.9192', '4.3989', 'Schiedam'),
  ('Sittard', '51.0000', '5.8690', 'Sittard-Geleen'),
  ('Sneek', '53.0326', '5.6589', 'Súdwest-Fryslân'),
  ('Spijkenisse', '51.8453', '4.3297', 'Nissewaard'),
  ('Terneuzen', '51.3358', '3.8276', 'Terneuzen'),
  ('Tiel', '51.8865', '5.4292', 'Tiel'),
  ('Tilburg', '51.5555', '5.0913', 'Tilburg'),
  ('Utrecht', '52.0907', '5.1214', 'Utrecht'),
  ('Veenendaal', '52.0279', '5.5589', 'Veenendaal'),
  ('Veghel', '51.6167', '5.5486', 'Meierijstad'),
  ('Veldhoven', '51.4185', '5.4029', 'Veldhoven'),
  ('Venlo', '51.3704', '6.1724', 'Venlo'),
  ('Vlaardingen', '51.9125', '4.3419', 'Vlaardingen'),
  ('Vlissingen', '51.4426', '3.5736', 'Vlissingen'),
  ('Wageningen', '51.9692', '5.6654', 'Wageningen'),
  ('Weert', '51.2517', '5.7069', 'Weert'),
  ('Winterswijk', '51.9725', '6.7194', 'Winterswijk'),
  ('Woerden', '52.0852', '4.8836', 'Woerden'),
  ('Zaandam', '52.4389', '4.8264', 'Zaanstad'),
  ('Zeist', '52.0907', '5.2332', 'Zeist'),
  ('Zoetermeer', '52.0575', '4.4931', 'Zoetermeer'),
  ('Zutphen', '52.1384', '6.2014', 'Zutphen'),
  ('Zwolle', '52.5168', '6.0830', 'Zwolle'),
  ('''s-Hertogenbosch', '51.6978', '5.3037', '''s-Hertogenbosch');

-- Labour norms, in the order the norms list shows them. kol0: 1 main group,
-- 2 subgroup, 3 norm line. A subgroup carries its own key in kol2 and kol3;
-- its norm lines carry that key in kol3. Norms are hours per unit.
INSERT INTO `plivtor_normen` (`kol0`, `kol1`, `kol2`, `kol3`, `kol4`, `aktiviteit`, `norm`, `ehd`) VALUES
  ('1', '1', '', '', '', 'Metselwerk', '', ''),
  ('2', '1', '1.1', '1.1', '', 'Schoon metselwerk', '', ''),
  ('3', '1', '', '1.1', '', 'gevelmetselwerk waalformaat, halfsteens, incl. voegen', '1,60', 'm2'),
  ('3', '1', '', '1.1', '', 'gevelmetselwerk dikformaat, halfsteens, incl. voegen', '1,35', 'm2'),
  ('3', '1', '', '1.1', '', 'rollaag waalformaat', '0,45', 'm1'),
  ('2', '1', '1.2', '1.2', '', 'Binnenspouwbladen', '', ''),
  ('3', '1', '', '1.2', '', 'kalkzandsteen lijmblokken 100 mm', '0,45', 'm2'),
  ('3', '1', '', '1.2', '', 'kalkzandsteen lijmelementen 150 mm, met kraan', '0,30', 'm2'),
  ('3', '1', '', '1.2', '', 'cellenbeton blokken 100 mm', '0,50', 'm2'),
  ('1', '2', '', '', '', 'Betonwerk', '', ''),
  ('2', '2', '2.1', '2.1', '', 'Bekisting', '', ''),
  ('3', '2', '', '2.1', '', 'wandbekisting, systeem', '0,60', 'm2'),
  ('3', '2', '', '2.1', '', 'vloerbekisting', '0,55', 'm2'),
  ('2', '2', '2.2', '2.2', '', 'Wapening', '', ''),
  ('3', '2', '', '2.2', '', 'staafwapening knippen, buigen en vlechten', '16,00', 'ton'),
  ('3', '2', '', '2.2', '', 'wapeningsnetten leggen', '0,05', 'm2'),
  ('2', '2', '2.3', '2.3', '', 'Storten', '', ''),
  ('3', '2', '', '2.3', '', 'beton storten vloeren, met pomp', '0,35', 'm3'),
  ('3', '2', '', '2.3', '', 'beton storten wanden', '0,80', 'm3'),
  ('1', '3', '', '', '', 'Timmerwerk', '', ''),
  ('2', '3', '3.1', '3.1', '', 'Kozijnen', '', ''),
  ('3', '3', '', '3.1', '', 'houten buitenkozijn stellen', '1,50', 'st'),
  ('3', '3', '', '3.1', '', 'stalen binnendeurkozijn stellen', '0,75', 'st'),
  ('2', '3', '3.2', '3.2', '', 'Afbouw', '', ''),
  ('3', '3', '', '3.2', '', 'binnendeur afhangen, incl. hang- en sluitwerk', '1,25', 'st'),
  ('3', '3', '', '3.2', '', 'plinten aanbrengen', '0,15', 'm1'),
  ('1', '4', '', '', '', 'Tegelwerk', '', ''),
  ('2', '4', '4.1', '4.1', '', 'Wandtegels', '', ''),
  ('3', '4', '', '4.1', '', 'wandtegels 15x15 cm lijmen en voegen', '1,10', 'm2'),
  ('2', '4', '4.2', '4.2', '', 'Vloertegels', '', ''),
  ('3', '4', '', '4.2', '', 'vloertegels 30x30 cm in lijm, incl. voegen', '0,90', 'm2');

-- Certificates a subcontractor can hold.
INSERT INTO `murvelin_certificaten` (`naam`) VALUES
  ('VCA*'),
  ('VCA**'),
  ('VCA-Petrochemie'),
  ('ISO 9001'),
  ('ISO 14001'),
  ('CO2-Prestatieladder'),
  ('KOMO-procescertificaat'),
  ('SC-530 asbestverwijdering'),
  ('Erkend leerbedrijf');

-- The start page. `tekst` is the stored form of an RTF document: without its
-- first four characters ("{\rt") and its closing "\par }", with every
-- backslash written as a backtick and every carriage return as "!13".
INSERT INTO `vorplando_opening` (`tekst`, `kleur`) VALUES (
  CONCAT_WS(CHAR(10),
    'f1`ansi`ansicpg1252`deff0`deflang1043{`fonttbl{`f0`fswiss`fcharset0 Arial;}}!13',
    '{`colortbl ;`red255`green255`blue255;}!13',
    '`viewkind4`uc1`pard`qc`cf1`f0`fs40`b Welkom bij Vorplando`b0`par!13',
    '`fs24`par!13',
    'Vraag offertes aan bij uw onderaannemers, vergelijk hun prijzen en plan het calculatiewerk van uw afdeling.`par!13',
    '`par!13',
    'Begin met `ldblquote Nieuw project aanmaken`rdblquote  in het menu Project.`par!13',
    '`par!13',
    'Vragen of opmerkingen? Mail naar support@vorplando.test of kijk op www.vorplando.test'),
  'clTeal');

-- Demo company account. Put these lines in account.dat beside the program
-- to log in with it:
--   [server_data]
--   email=demo@vorplando.test
--   wachtwoord=demo
INSERT INTO `plivtor_contractors`
  (`contractor_id`, `name`, `adres`, `postal_code`, `city`, `telefoon contactpersoon`,
   `account_email`, `account_password`, `murvelin_email`, `murvelin_password`)
VALUES
  ('DEMO000001', 'Demo Bouw B.V.', 'Industrieweg 12', '3542 AD', 'Utrecht', '030 - 123 45 67',
   'demo@vorplando.test', 'demo', '', '');
