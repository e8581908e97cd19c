// The terms of use and the privacy notice. Each paragraph ends with its own line break, so
// paragraphs are separated by an empty line; "*" marks bold runs.
#include "presentation/pages/shell/legal_markup.h"

namespace {
LegalBlock group(QStringList texts) { return {LegalBlock::Kind::Paragraphs, std::move(texts)}; }
LegalBlock item(QString text) { return {LegalBlock::Kind::Bullet, {std::move(text)}}; }
}  // namespace

QList<LegalBlock> termsOfUseBlocks() {
  return {
      group({
          QStringLiteral("*Última actualización:* 15 de enero de 2025\n"),
          QStringLiteral("Estos Términos y Condiciones de Uso regulan la relación entre Zorp Raduvere, operador de la "
                         "plataforma tecnológica del mismo nombre (en adelante, \"Zorp Raduvere\"), y los comercios "
                         "que ofrecen sus productos a través de ella. Aplican a todo comercio que se registre, "
                         "acceda o utilice la aplicación para comercios, el panel de escritorio o cualquier otro "
                         "medio que Zorp Raduvere ponga a su disposición.\n"),
          QStringLiteral("Al registrarse o al utilizar la Plataforma, el Comercio declara haber leído y aceptado "
                         "estos términos en su totalidad. Si no está de acuerdo con ellos, deberá abstenerse de "
                         "usar la Plataforma.\n"),
          QStringLiteral("*1. DEFINICIONES*\n"),
          QStringLiteral("Para efectos de estos términos se entenderá por:"),
      }),
      item(QStringLiteral("*Comercio:* la persona física o moral que ofrece y vende sus productos a través de la "
                          "Plataforma.")),
      item(QStringLiteral("*Cliente final:* la persona que realiza un pedido al Comercio por medio de la "
                          "Plataforma.")),
      item(QStringLiteral("*Repartidor:* la persona independiente que recoge y entrega los pedidos y los "
                          "mandados.")),
      item(QStringLiteral("*Plataforma:* las aplicaciones, sitios y sistemas de Zorp Raduvere que ponen en "
                          "contacto a comercios, clientes finales y repartidores.")),
      item(QStringLiteral("*Servicio:* la intermediación tecnológica que permite recibir, gestionar y entregar "
                          "pedidos.")),
      item(QStringLiteral("*Licenciatario:* la persona autorizada por Zorp Raduvere para operar la Plataforma en "
                          "una ciudad o región determinada.")),
      item(QStringLiteral("*Servicio de mandados:* el traslado de bienes que el propio Comercio solicita a un "
                          "repartidor desde la Plataforma.")),
      group({
          QStringLiteral("*2. NATURALEZA DE LA RELACIÓN *\n"),
          QStringLiteral("El uso de la Plataforma no crea entre Zorp Raduvere y el Comercio relación laboral, "
                         "sociedad, asociación, agencia, comisión mercantil ni franquicia alguna. Zorp Raduvere "
                         "actúa únicamente como intermediario tecnológico: no elabora, vende ni resguarda los "
                         "productos del Comercio.\n"),
          QStringLiteral("El Comercio actúa por cuenta y bajo responsabilidad propias frente a sus clientes, sus "
                         "trabajadores y las autoridades.\n"),
          QStringLiteral("*3. REGISTRO DEL COMERCIO*\n"),
          QStringLiteral("Para operar en la Plataforma, el Comercio deberá:"),
      }),
      item(QStringLiteral("Proporcionar información verdadera, completa y actualizada sobre su negocio y sus "
                          "representantes.")),
      item(QStringLiteral("Contar con los permisos, licencias y registros que su actividad exija conforme a la "
                          "ley.")),
      item(QStringLiteral("Mantener al día su horario, su menú, sus existencias y sus precios.")),
      group({
          QStringLiteral("Zorp Raduvere podrá negar o cancelar un registro sin necesidad de justificar su "
                         "decisión.\n"),
          QStringLiteral("*4. USO DE LA PLATAFORMA*\n"),
          QStringLiteral("Al usar la Plataforma, el Comercio se obliga a:"),
      }),
      item(QStringLiteral("Atender los pedidos que reciba dentro de los tiempos indicados.")),
      item(QStringLiteral("Preparar y entregar cada pedido tal como fue solicitado por el cliente final.")),
      item(QStringLiteral("Cuidar la calidad, la higiene y el empaque adecuado de sus productos.")),
      item(QStringLiteral("No ofrecer productos ilegales, prohibidos o cuya venta requiera autorizaciones con las "
                          "que no cuente.")),
      group({
          QStringLiteral("*5. SERVICIOS DE MANDADOS*\n"),
          QStringLiteral("Los mandados son solicitados por el propio Comercio, que responde de que los datos de la "
                         "solicitud (direcciones, teléfonos, referencias y descripción de lo que se traslada) sean "
                         "completos y exactos. Los costos que resulten de datos erróneos o incompletos corren por "
                         "su cuenta.\n"),
          QStringLiteral("La ubicación señalada en el mapa puede diferir de la dirección real hasta en 50 metros "
                         "aproximadamente. Cuando un mandado no pueda entregarse, el repartidor lo devolverá al "
                         "Comercio, que cubrirá el costo del servicio y el de los bienes trasladados.\n"),
          QStringLiteral("*6. PEDIDOS, DISPONIBILIDAD Y OPERACIÓN*\n"),
          QStringLiteral("El Comercio mostrará en la Plataforma solo los productos que tenga realmente disponibles "
                         "y atenderá a tiempo cada pedido que acepte. Los rechazos sin causa justificada afectan "
                         "a los clientes finales, a los repartidores y a la confianza en la Plataforma.\n"),
          QStringLiteral("*7. PENALIZACIONES*\n"),
          QStringLiteral("Se aplicará una penalización equivalente al 5 % del total del pedido en los siguientes "
                         "casos:"),
      }),
      item(QStringLiteral("Rechazar un pedido sin causa justificada.")),
      item(QStringLiteral("No surtir un pedido que ya había sido aceptado.")),
      item(QStringLiteral("No encontrarse en el establecimiento mientras aparece como activo en la Plataforma.")),
      group({
          QStringLiteral("La penalización se descontará de los pagos posteriores al Comercio o se le facturará. "
                         "No constituye una multa administrativa, sino una pena convencional que el Comercio "
                         "acepta al usar la Plataforma.\n"),
          QStringLiteral("*8. PAGOS, COMISIONES Y FACTURACIÓN*\n"),
          QStringLiteral("Las comisiones por el uso de la Plataforma dependen de la ciudad en la que opera el "
                         "Comercio y se le informan antes de su alta. Los pagos y las comisiones se liquidan en los "
                         "periodos que la Plataforma publica. El Comercio es responsable de cumplir sus propias "
                         "obligaciones fiscales.\n"),
          QStringLiteral("*9. RESPONSABILIDAD*\n"),
          QStringLiteral("El Comercio es el único responsable de sus productos, de su preparación y de la "
                         "información que publica. Zorp Raduvere no responde por daños que se deriven de ellos ni "
                         "por interrupciones del servicio ajenas a su control.\n"),
          QStringLiteral("*10. PRODUCTOS RESTRINGIDOS*\n"),
          QStringLiteral("La venta de bebidas alcohólicas, tabaco u otros productos restringidos solo se permite "
                         "cuando el Comercio cuente con las autorizaciones necesarias y cumpla las restricciones "
                         "de edad y horario que marca la ley.\n"),
          QStringLiteral("*11. SUSPENSIÓN Y TERMINACIÓN*\n"),
          QStringLiteral("Zorp Raduvere podrá suspender o dar de baja la cuenta del Comercio cuando incumpla estos "
                         "términos, tenga adeudos pendientes o afecte la operación de la Plataforma. El Comercio "
                         "puede solicitar la baja de su cuenta en cualquier momento.\n"),
          QStringLiteral("*12. PROPIEDAD INTELECTUAL*\n"),
          QStringLiteral("Las marcas, los logotipos y el software de la Plataforma pertenecen a Zorp Raduvere. El "
                         "Comercio autoriza el uso de su nombre, su logotipo y las imágenes de sus productos "
                         "únicamente para mostrarlos en la Plataforma y promoverlos en ella.\n"),
          QStringLiteral("*13. PROTECCIÓN DE DATOS*\n"),
          QStringLiteral("El tratamiento de los datos personales se rige por el Aviso de Privacidad de Zorp "
                         "Raduvere, que forma parte de estos términos.\n"),
          QStringLiteral("*14. MODIFICACIONES*\n"),
          QStringLiteral("Zorp Raduvere podrá modificar estos términos. Los cambios se darán a conocer en la "
                         "Plataforma y el uso posterior de esta implica su aceptación.\n"),
          QStringLiteral("*15. LEY APLICABLE Y JURISDICCIÓN*\n"),
          QStringLiteral("Estos términos se rigen por las leyes de los Estados Unidos Mexicanos. Para cualquier "
                         "controversia, las partes se someten a los tribunales competentes del domicilio de Zorp "
                         "Raduvere y renuncian a cualquier otro fuero que pudiera corresponderles.\n"),
          QStringLiteral("*16. ACEPTACIÓN*\n"),
          QStringLiteral("El registro en la Plataforma y su uso implican la aceptación de estos términos y de las "
                         "demás políticas que Zorp Raduvere publique en ella.\n"),
          QStringLiteral("*Al usar la Plataforma, el Comercio declara que ha leído, entendido y aceptado estos "
                         "Términos y Condiciones de Uso.*"),
      }),
  };
}

QList<LegalBlock> privacyNoticeBlocks() {
  return {
      group({
          QStringLiteral("*Última actualización:* 15 de enero de 2025\n"),
          QStringLiteral("En cumplimiento de la Ley Federal de Protección de Datos Personales en Posesión de los "
                         "Particulares, su Reglamento y los lineamientos aplicables, Zorp Raduvere informa a los "
                         "comercios que usan su Plataforma cómo trata los datos personales que recaba.\n"),
          QStringLiteral("*1. IDENTIDAD Y DOMICILIO DEL RESPONSABLE*\n"),
          QStringLiteral("Zorp Raduvere, operador de la Plataforma, es el responsable del tratamiento de sus datos "
                         "personales. Su domicilio y sus medios de contacto son los que publica en su sitio web "
                         "oficial.\n"),
          QStringLiteral("*2. DATOS PERSONALES QUE SE RECABAN*\n"),
          QStringLiteral("Para registrar y operar al Comercio en la Plataforma se recaban los siguientes datos:"),
      }),
      item(QStringLiteral("Nombre comercial o razón social.")),
      item(QStringLiteral("Nombre del representante legal.")),
      item(QStringLiteral("Teléfono y correo electrónico.")),
      item(QStringLiteral("Domicilio del establecimiento.")),
      item(QStringLiteral("Datos fiscales, cuando apliquen.")),
      item(QStringLiteral("Datos bancarios, cuando apliquen.")),
      item(QStringLiteral("Horarios de atención, productos y precios.")),
      item(QStringLiteral("Datos de contacto para la operación diaria.")),
      group({
          QStringLiteral("*3. FINALIDADES DEL TRATAMIENTO*\n"),
          QStringLiteral("Sus datos personales se utilizan para las siguientes finalidades.\n"),
          QStringLiteral("*Finalidades primarias:*"),
      }),
      item(QStringLiteral("Registrar y validar al Comercio en la Plataforma.")),
      item(QStringLiteral("Operar la intermediación de pedidos entre el Comercio, los clientes finales y los "
                          "repartidores.")),
      item(QStringLiteral("Gestionar pagos, comisiones y penalizaciones.")),
      item(QStringLiteral("Mantener el contacto operativo y brindar soporte.")),
      item(QStringLiteral("Cumplir las obligaciones legales que correspondan.")),
      group({
          QStringLiteral("*Finalidades secundarias:*"),
      }),
      item(QStringLiteral("Elaborar estadísticas internas.")),
      item(QStringLiteral("Realizar análisis de la operación.")),
      item(QStringLiteral("Mejorar la Plataforma y sus servicios.")),
      group({
          QStringLiteral("Si no desea que sus datos se traten para las finalidades secundarias, puede "
                         "manifestarlo por los medios de contacto del responsable, sin que ello afecte su uso de "
                         "la Plataforma.\n"),
          QStringLiteral("*4. DATOS PERSONALES SENSIBLES*\n"),
          QStringLiteral("Zorp Raduvere no recaba datos personales sensibles de los comercios.\n"),
          QStringLiteral("*5. TRANSFERENCIA DE DATOS*\n"),
          QStringLiteral("Sus datos podrán compartirse, sin requerir su consentimiento en los casos que la ley "
                         "permite, con:"),
      }),
      item(QStringLiteral("Autoridades competentes, cuando la ley lo exija.")),
      item(QStringLiteral("Proveedores de tecnología y de servicios de pago que apoyan la operación.")),
      item(QStringLiteral("Socios operativos, como los licenciatarios de la Plataforma en cada ciudad.")),
      group({
          QStringLiteral("Zorp Raduvere no vende sus datos personales.\n"),
          QStringLiteral("*6. DERECHOS ARCO*\n"),
          QStringLiteral("Usted puede acceder a sus datos personales, rectificarlos, cancelarlos u oponerse a su "
                         "tratamiento, así como revocar su consentimiento, mediante una solicitud dirigida al "
                         "responsable por los medios de contacto que publica en su sitio web oficial.\n"),
          QStringLiteral("*7. USO DE COOKIES Y TECNOLOGÍAS SIMILARES*\n"),
          QStringLiteral("La Plataforma puede usar cookies y tecnologías similares para mantener la sesión, "
                         "recordar preferencias y conocer el uso que se hace de ella.\n"),
          QStringLiteral("*8. MEDIDAS DE SEGURIDAD*\n"),
          QStringLiteral("Zorp Raduvere aplica medidas de seguridad administrativas, técnicas y físicas para "
                         "proteger sus datos personales contra daño, pérdida, alteración, destrucción o uso, "
                         "acceso o tratamiento no autorizados.\n"),
          QStringLiteral("*9. MODIFICACIONES AL AVISO DE PRIVACIDAD*\n"),
          QStringLiteral("Este aviso puede cambiar. Cualquier modificación se dará a conocer a través de la "
                         "Plataforma.\n"),
          QStringLiteral("*10. CONSENTIMIENTO*\n"),
          QStringLiteral("Al registrarse y usar la Plataforma, usted otorga su consentimiento expreso para el "
                         "tratamiento de sus datos personales en los términos de este Aviso de Privacidad.\n"),
      }),
  };
}
